#pragma once
// A named result built for a top event: a Boolean system of equations
// (SYSTEM) or a minimal-cutset set (MINIMAL_CUTSETS). Handles are owned by
// their top event, which keeps them ordered by name.
//
// This first version carries the name, the kind and the result; the result is
// not yet deleted with the handle, and quantification is still to come.
// Counted as "VORNHandle".

class VORNEvent;
class VORNMCSSet;
class VORNSystem;

class VORNHandle {
 public:
  enum Type : int {
    SYSTEM = 0,
    MINIMAL_CUTSETS = 1,
  };

  // Both copy the name.
  VORNHandle(VORNEvent* topEvent, const char* name, VORNMCSSet* mcsSet);
  VORNHandle(VORNEvent* topEvent, const char* name, VORNSystem* system);
  ~VORNHandle();
  VORNHandle(const VORNHandle&) = delete;
  VORNHandle& operator=(const VORNHandle&) = delete;
  // Deleter for containers.
  static void Delete(void* item);

  VORNEvent* GetTopEvent() const { return topEvent_; }
  const char* GetName() const { return name_; }
  int GetType() const { return type_; }
  // The system of a SYSTEM handle, else null.
  VORNSystem* GetSystem() const { return type_ == SYSTEM ? system_ : nullptr; }
  // The set of a MINIMAL_CUTSETS handle, else null.
  VORNMCSSet* GetMCSSet() const { return type_ == MINIMAL_CUTSETS ? mcsSet_ : nullptr; }

  // Raw-string order of the names (a missing name first).
  int CompareName(const char* name) const;
  int CompareNames(const VORNHandle* other) const;
  // Container forms: (handle, name) and (handle, handle).
  static int CompareName(void* item, void* name);
  static int CompareNames(void* a, void* b);
  // Difference of the kinds.
  int CompareType(int type) const { return type_ - type; }
  int CompareTypes(const VORNHandle* other) const { return type_ - other->type_; }
  static int CompareType(void* item, void* type);
  static int CompareTypes(void* a, void* b);

 private:
  VORNEvent* topEvent_ = nullptr;  // not owned
  char* name_ = nullptr;           // owned raw string
  int type_ = SYSTEM;
  VORNSystem* system_ = nullptr;  // the result of a SYSTEM handle
  VORNMCSSet* mcsSet_ = nullptr;  // the result of a MINIMAL_CUTSETS handle
};
