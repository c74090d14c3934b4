#pragma once
#include "support/temp_folder.h"

using ScratchFolder = testsupport::TempFolder;
