#pragma once

#include "platform/host_services.h"

namespace kestovar {

// A printer on every port whose bytes are kept in memory; each open is one label.
class CapturedPrinter : public PrinterService {
 public:
  std::unique_ptr<ByteSink> OpenPrinter(int port) override;

  Bytes bytes;
  int closedLabels = 0;
};

}  // namespace kestovar
