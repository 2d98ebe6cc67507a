#pragma once

// Held signals live with the files every writer shares.
#include "files/signals_held.h"
