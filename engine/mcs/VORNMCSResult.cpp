#include "engine/mcs/VORNMCSResult.h"

// Out of line so that the class's virtual table has one home.
VORNMCSResult::~VORNMCSResult() = default;
