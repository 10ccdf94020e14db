#include "engine/model/VORNSettings.h"

// Out of line so that the interface's virtual table has one home.
VORNSettings::~VORNSettings() = default;
