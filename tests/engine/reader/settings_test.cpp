// The reader reads its redefinition checks from the settings it is given,
// and from nothing else: without an interpreter, a plain implementation of
// the settings switches each check on its own.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/model/VORNSettings.h"
#include "reader_test_support.h"

namespace settings_test {

// Every Boolean option is on but those listed.
class Settings : public VORNSettings {
 public:
  explicit Settings(std::set<std::string> off) : off_(std::move(off)) {}
  bool GetBooleanOption(const char* name) override { return off_.count(name) == 0; }
  DRUVCursor* NewCursorOnOptions() override { return nullptr; }

 private:
  std::set<std::string> off_;
};

const char* const kEvent = "<define-basic-event name=\"X\"><float value=\"0.5\"/></define-basic-event>";
const char* const kParameter = "<define-parameter name=\"p\"><float value=\"1\"/></define-parameter>";
const char* const kGroup =
    "<define-CCF-group name=\"G\" model=\"beta-factor\">\n<members><basic-event name=\"A\"/>"
    "<basic-event name=\"B\"/></members>\n<distribution><float value=\"0.01\"/></distribution>\n"
    "<factors><factor><float value=\"0.1\"/></factor></factors>\n</define-CCF-group>";

TEST_F(ReaderTest, EachRedefinitionCheckFollowsItsOwnSetting) {
  // With one check off, only that kind of definition may be read twice.
  struct Case {
    const char* off;
    int event;
    int parameter;
    int group;
  };
  const Case cases[] = {
      {VORNSettings::CHECK_EVENT_REDEFINITION, 0, 1, 1},
      {VORNSettings::CHECK_PARAMETER_REDEFINITION, 1, 0, 1},
      {VORNSettings::CHECK_CCF_GROUP_REDEFINITION, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.off);
    Settings settings({c.off});
    parser->UpdateOptionCenter(&settings);
    delete model;
    model = new VORNModel();
    ASSERT_EQ(Load(kEvent), 0) << Errors();
    ASSERT_EQ(Load(kParameter), 0) << Errors();
    ASSERT_EQ(Load(kGroup), 0) << Errors();
    EXPECT_EQ(Load(kEvent), c.event);
    EXPECT_EQ(Load(kParameter), c.parameter);
    EXPECT_EQ(Load(kGroup), c.group);
    parser->UpdateOptionCenter(nullptr);
    Errors();
  }
  // Without settings every check is on.
  EXPECT_EQ(Load(kEvent), 1);
}

}  // namespace settings_test
