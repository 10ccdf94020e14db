#include "support/core/DRUVCursor.h"

// Defined here so that the interface's virtual table has one home.
DRUVCursor::~DRUVCursor() = default;
