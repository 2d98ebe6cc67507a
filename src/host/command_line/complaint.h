#pragma once

#include <iosfwd>
#include <string_view>

namespace kestovar {

// One line on standard error, headed by the command's name: how every command of the package
// tells what went wrong.
void Complain(std::string_view command, std::string_view message);
// The same line into errors, for a command that is told where its errors go.
void Complain(std::ostream& errors, std::string_view command, std::string_view message);

}  // namespace kestovar
