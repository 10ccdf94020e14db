// The manual of the script language (docs/scripts.md) documents exactly the
// options and commands that the engine has, as the engine lists them:
//
// - An option is documented by a row of a table whose first header cell is
//   "Option": | `name` | type | `default` | ... The type is Boolean,
//   integer, real or string, and the default is written as `print options`
//   writes it. Every option of the option table (VORNOptionDefinition) has
//   one such row, with its type and default, the rows in the table's order
//   (the order `print options` writes), and every such row names an
//   option. The manual's descriptions are its own, longer than the table's
//   one-line ones: they are not compared.
// - A command is documented by a heading whose whole text is the command's
//   name in backticks (### `build`), a sub-command by a heading holding the
//   command and the sub-command (#### `build system`). The headings of that
//   form are exactly the commands and sub-commands the interpreter
//   dispatches (VORNInterpreter::ListCommands).
// - Every script the page shows is checked: an xml block holding a <vorn>
//   element carries a file= mark (see DocBlocks.h) naming a script of
//   docs/examples or examples.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "docs/DocBlocks.h"
#include "engine/interpreter/VORNInterpreter.h"
#include "engine/interpreter/VORNOptionDefinition.h"

namespace scripts_manual_test {

namespace fs = std::filesystem;

struct Documented {
  std::string type;
  std::string value;
  int line = 0;  // of the manual; the rows' order is the order of the lines
};

std::string Manual() { return docblocks::ReadFile(fs::path(VORN_SOURCE_DIR) / "docs/scripts.md"); }

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|' && row[i - 1] != '\\') {
      size_t a = cell.find_first_not_of(' ');
      size_t b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// The rows of the option tables, by option name. Fenced blocks are skipped.
std::map<std::string, Documented> DocumentedOptions(const std::string& manual, std::string& faults) {
  std::map<std::string, Documented> options;
  bool inTable = false;
  bool inFence = false;
  int number = 0;
  for (const std::string& line : docblocks::SplitLines(manual)) {
    ++number;
    if (line.rfind("```", 0) == 0) inFence = !inFence;
    if (inFence || line.rfind("|", 0) != 0) {
      inTable = false;
      continue;
    }
    std::vector<std::string> cells = Cells(line);
    if (!inTable) {
      inTable = !cells.empty() && cells[0] == "Option";
      continue;
    }
    if (cells.empty() || cells[0].rfind("---", 0) == 0) continue;
    std::smatch name;
    std::smatch value;
    if (cells.size() < 3 || !std::regex_match(cells[0], name, std::regex("`([A-Za-z0-9-]+)`")) ||
        !std::regex_match(cells[2], value, std::regex("`([^`]*)`"))) {
      faults += "line " + std::to_string(number) + " is not | `name` | type | `default` |\n";
      continue;
    }
    if (options.count(name[1])) faults += "option " + name[1].str() + " is documented twice\n";
    options[name[1]] = {cells[1], value[1], number};
  }
  return options;
}

// The type and the default of an option as the manual writes them.
Documented Actual(const VORNOptionDefinition& option) {
  char text[64];
  switch (option.type) {
    case VORNOptionDefinition::BOOLEAN:
      return {"Boolean", option.booleanDefault ? "on" : "off"};
    case VORNOptionDefinition::INTEGER:
      std::snprintf(text, sizeof text, "%d", option.integerDefault);
      return {"integer", text};
    case VORNOptionDefinition::REAL:
      std::snprintf(text, sizeof text, "%g", option.realDefault);
      return {"real", text};
    case VORNOptionDefinition::STRING:
      break;
  }
  return {"string", option.stringDefault != nullptr ? option.stringDefault : ""};
}

TEST(ScriptsManual, DocumentsEveryOptionWithItsTypeAndDefault) {
  std::string faults;
  std::map<std::string, Documented> documented = DocumentedOptions(Manual(), faults);
  EXPECT_EQ(faults, "");
  std::set<std::string> names;
  int previousLine = 0;
  for (const VORNOptionDefinition& option : VORNOptionDefinition::All()) {
    std::string name = option.name;
    names.insert(name);
    auto row = documented.find(name);
    if (row == documented.end()) {
      ADD_FAILURE() << "option " << name << " is not documented in docs/scripts.md";
      continue;
    }
    Documented actual = Actual(option);
    EXPECT_EQ(row->second.type, actual.type) << "type of " << name << ", line " << row->second.line;
    EXPECT_EQ(row->second.value, actual.value) << "default of " << name << ", line " << row->second.line;
    EXPECT_GT(row->second.line, previousLine) << name << " is documented out of the options' order";
    previousLine = row->second.line;
  }
  EXPECT_GT(names.size(), 0u);
  for (const auto& [name, row] : documented) {
    EXPECT_TRUE(names.count(name)) << "docs/scripts.md line " << row.line << " documents " << name
                                   << ", which is no option";
  }
}

TEST(ScriptsManual, DocumentsEveryCommandAndSubCommand) {
  std::set<std::string> documented;
  bool inFence = false;
  const std::regex heading("#+ `([a-z-]+( [a-z-]+)?)`");
  for (const std::string& line : docblocks::SplitLines(Manual())) {
    if (line.rfind("```", 0) == 0) inFence = !inFence;
    std::smatch match;
    if (!inFence && std::regex_match(line, match, heading)) {
      EXPECT_TRUE(documented.insert(match[1]).second) << match[1] << " is documented twice";
    }
  }
  std::vector<std::string> commands = VORNInterpreter::ListCommands();
  EXPECT_GT(commands.size(), 8u);
  for (const std::string& command : commands) {
    EXPECT_TRUE(documented.count(command)) << "command " << command << " is not documented";
    documented.erase(command);
  }
  for (const std::string& name : documented) ADD_FAILURE() << name << " is documented but is no command";
}

TEST(ScriptsManual, EveryScriptShownIsAFileOfTheExamples) {
  int scripts = 0;
  for (const docblocks::Block& block : docblocks::ParseBlocks("docs/scripts.md", Manual())) {
    if (block.language != "xml" || block.text.find("<vorn") == std::string::npos) continue;
    ++scripts;
    EXPECT_EQ(block.kind, "file") << "the script at docs/scripts.md:" << block.line << " is not checked";
    EXPECT_TRUE(block.path.rfind("docs/examples/", 0) == 0 || block.path.rfind("examples/", 0) == 0)
        << "docs/scripts.md:" << block.line << " " << block.path;
  }
  EXPECT_GT(scripts, 0);
}

}  // namespace scripts_manual_test
