#pragma once

// The descriptor's owner lives with the files every writer shares.
#include "files/unique_fd.h"
