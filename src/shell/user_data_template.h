#pragma once
#include "platform/json.h"

namespace shell {

// The packaged "data/userData.json" as built into the program: what start-up uses when neither the
// stored record nor the packaged file can be read.
const pf::Json& builtInUserDataTemplate();

}  // namespace shell
