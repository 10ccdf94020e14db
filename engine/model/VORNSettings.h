#pragma once
// The settings that the components below the interpreter read: the model
// reader asks whether redefinitions are checked, the printer lists every
// option for "print options". The option center implements it; a
// component is given it by the interpreter, and reads nothing else of the
// interpreter. Only an interface: nothing to count.
//
// The names below are the options' names as scripts write them; the option
// center's names of these options are the same texts.

class DRUVCursor;

class VORNSettings {
 public:
  static constexpr const char* CHECK_EVENT_REDEFINITION = "check-event-redefinition";
  static constexpr const char* CHECK_PARAMETER_REDEFINITION = "check-parameter-redefinition";
  static constexpr const char* CHECK_CCF_GROUP_REDEFINITION = "check-CCF-group-redefinition";

  virtual ~VORNSettings();

  // The value converted by the constant rules; false when absent.
  virtual bool GetBooleanOption(const char* name) = 0;
  // A cursor on every option (DRUVAttribute, name and value) in the order
  // "print options" writes them; the caller deletes it.
  virtual DRUVCursor* NewCursorOnOptions() = 0;

 protected:
  VORNSettings() = default;
  VORNSettings(const VORNSettings&) = default;
  VORNSettings& operator=(const VORNSettings&) = default;
};
