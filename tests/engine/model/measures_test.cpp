// The sample measures of events and parameters: created on the first reset,
// kept by later ones with the summaries asked for, deleted with their owner.

#include "model_test_support.h"
#include "support/statistics/DRUVBinTable.h"
#include "support/statistics/DRUVMeasure.h"
#include "support/statistics/DRUVQuantilizer.h"

namespace {

// Resets the owner's measure three ways and checks it each time; the
// fixture checks that deleting the model frees every measure.
template <typename Owner>
void ExpectResetMeasureCycle(Owner* owner) {
  EXPECT_EQ(owner->GetMeasure(), nullptr);

  owner->ResetMeasure(10, 20);
  DRUVMeasure* measure = owner->GetMeasure();
  ASSERT_NE(measure, nullptr);
  EXPECT_STREQ(measure->GetName(), owner->GetName());
  EXPECT_EQ(measure->GetReference(), owner);
  ASSERT_NE(measure->GetQuantilizer(), nullptr);
  EXPECT_EQ(measure->GetQuantilizer()->GetSizeOfBuffers(), 200);
  ASSERT_NE(measure->GetBinTable(), nullptr);
  EXPECT_EQ(measure->GetBinTable()->GetTargetSize(), 400);
  measure->AddValue(0.5);
  measure->AddValue(0.25);

  // The same measure, emptied, with only what is asked for.
  owner->ResetMeasure(0, 5);
  EXPECT_EQ(owner->GetMeasure(), measure);
  EXPECT_EQ(measure->GetNumberOfValues(), 0);
  EXPECT_EQ(measure->GetQuantilizer(), nullptr);
  ASSERT_NE(measure->GetBinTable(), nullptr);
  EXPECT_EQ(measure->GetBinTable()->GetTargetSize(), 100);
  EXPECT_EQ(measure->GetBinTable()->GetTop(), 0);

  long balance = DRUVMemoryManager::GetAllocationBalance();
  owner->ResetMeasure(0, 0);
  EXPECT_EQ(owner->GetMeasure(), measure);
  EXPECT_EQ(measure->GetBinTable(), nullptr);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance - 1);  // the bin table
  measure->AddValue(3);
  EXPECT_EQ(measure->GetMaximumValue(), 3);

  owner->ResetMeasure(5, 5);  // left with its summaries for the model to delete
}

TEST_F(ModelTest, EventsAndParametersOwnTheMeasureTheyReset) {
  ExpectResetMeasureCycle(Event("A"));
  ExpectResetMeasureCycle(model->AddParameter("p"));
}

TEST_F(ModelTest, DeletingAVariableDeletesItsMeasure) {
  long balance = DRUVMemoryManager::GetAllocationBalance();
  VORNStochasticVariable* p = model->AddParameter("p");
  p->ResetMeasure(3, 3);
  model->GetStochasticModel()->DeleteVariable(p);
  EXPECT_EQ(DRUVMemoryManager::GetAllocationBalance(), balance);
}

}  // namespace
