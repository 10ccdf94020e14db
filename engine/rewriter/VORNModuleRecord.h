#pragma once
// The dates that module detection gives an event of the top event's cone.
//
// One depth-first walk from the top event dates every visit of an event with
// a counter that advances by one at each visit:
//   - first date: the first visit (0 while the record is not dated);
//   - second date: the end of the walk of the event's definition, on that
//     first visit;
//   - last date: the latest visit.
// A second walk then synthesizes, over the cone of the event:
//   - lowest date: the smallest first date of an event of the cone, the
//     event's own included (the largest int while not synthesized);
//   - highest date: the largest last date of an event below it (for an event
//     without definition: its second date).
// An event is a module when nothing of its cone is reached from outside it:
// no event of its cone was first visited before it, and no visit of an event
// of its cone came after the end of its own walk.
//
// The record lives on its event as the pointer attribute
// VORNEvent::MODULE_RECORD, with Delete as deleter, and so dies with the
// event. Counted as "VORNModuleRecord".

#include <climits>

class VORNEvent;

class VORNModuleRecord {
 public:
  // The lowest date of a record that was not synthesized.
  static constexpr int UNSYNTHESIZED = INT_MAX;

  // A reset record.
  VORNModuleRecord();
  ~VORNModuleRecord();
  VORNModuleRecord(const VORNModuleRecord&) = delete;
  VORNModuleRecord& operator=(const VORNModuleRecord&) = delete;
  // Deleter of the event attribute (nothing for null).
  static void Delete(void* record);

  int GetFirstDate() const { return firstDate_; }
  void SetFirstDate(int date) { firstDate_ = date; }
  int GetSecondDate() const { return secondDate_; }
  void SetSecondDate(int date) { secondDate_ = date; }
  int GetLastDate() const { return lastDate_; }
  void SetLastDate(int date) { lastDate_ = date; }
  int GetLowestDate() const { return lowestDate_; }
  void SetLowestDate(int date) { lowestDate_ = date; }
  int GetHighestDate() const { return highestDate_; }
  void SetHighestDate(int date) { highestDate_ = date; }

  // First, second and last dates 0, lowest date UNSYNTHESIZED, highest 0.
  void Reset();
  // The first date is set.
  bool IsDated() const { return firstDate_ != 0; }
  // The lowest date is set.
  bool IsUpdated() const { return lowestDate_ != UNSYNTHESIZED; }
  // Lowest date >= first date and second date >= highest date. A reset
  // record says module.
  bool IsModule() const;

  // The record attached to the event; null when it has none.
  static VORNModuleRecord* GetRecord(const VORNEvent* event);
  // Module status as the rest of the engine reads it: the event has a
  // definition and a record that says module. An event without record (a
  // gate made after the last detection) is not a module.
  static bool IsModuleEvent(const VORNEvent* event);

 private:
  int firstDate_ = 0;
  int secondDate_ = 0;
  int lastDate_ = 0;
  int lowestDate_ = UNSYNTHESIZED;
  int highestDate_ = 0;
};
