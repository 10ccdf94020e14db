#include "engine/quantification/VORNTopEventEvaluator.h"

VORNTopEventEvaluator::~VORNTopEventEvaluator() = default;
