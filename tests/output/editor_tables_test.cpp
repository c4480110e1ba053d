// The editor tables: debug table, event-log table and assignment table.
#include "output/editor_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"
#include "output_file_fixture.h"

namespace {

class EditorTablesTest : public OutputFileTest {
 protected:
  // EventSourcesInEnglish switches the language for everything after it, so TearDown resets the
  // message catalog.
  void TearDown() override {
    OutputFileTest::TearDown();
    Catalog = CMessageCatalog();
  }

  SOpObject* Add(int kind, const std::string& name, const std::string& exprText = "") {
    // owned_ keeps the object alive and objects_ holds the pointer. Its position in objects_ is
    // the index the tables print.
    owned_.push_back(std::make_unique<SOpObject>());
    SOpObject* object = owned_.back().get();
    object->kind = kind;
    object->name = name;
    object->exprText = exprText;
    objects_.Append(object);
    return object;
  }

  // An input object reading `address`, with the type it reads it with.
  SOpObject* AddInput(SOpObject* address, int bitLen, int calcType) {
    SOpObject* input = Add(KindInput, "input");
    input->inputs = {address};
    input->bitLen = NEibHelfer::EBitLen(bitLen);
    input->calcType = NEibHelfer::ECalcType(calcType);
    return input;
  }

  SOpObject* AddImportedAddress(const std::string& name, const std::string& address) {
    // The object is named with the quoted "name-address" and has the address in the ESF address
    // column, so it counts as imported.
    SOpObject* object = Add(KindGroupAddress, "\"" + name + "-" + address + "\"");
    object->esfAttributes[EsfColumns()[EsfAddress]] = address;
    return object;
  }

  // Every writer takes an std::ostream, so an in-memory stream is enough to read back what it
  // wrote.
  std::string Written(void (*write)(const ObjectTable&, std::ostream&)) {
    std::ostringstream stream;
    write(objects_, stream);
    return stream.str();
  }

  std::string ConsolePath() const { return (directory_ / "console.txt").string(); }

  ObjectTable objects_;
  std::vector<std::unique_ptr<SOpObject>> owned_;
};

const std::string EventSourceRows =
    "fff9\tSonnenstandberechnung\nfffa\tWeb Schnittstelle\nfffb\tUDP/TCP Schnittstelle\n"
    "fffc\tZeitschaltuhren\nfffd\tPräzisionstimer\nfffe\tKNX Schnittstelle\n";

TEST_F(EditorTablesTest, DebugTableListsNamedComObjectsAndInputs) {
  SOpObject* address = AddImportedAddress("Licht", "1/0/0");
  Add(KindVariable, "$text$");
  Add(KindVariable, "comobject");
  Add(KindVariable, "zaehler");
  Add(KindInput, "address");
  AddInput(address, 1, 1);
  Add(KindAdd, "+", "a+b");
  // The positions are: address 0, $text$ 1, comobject 2, zaehler 3, the input without an address
  // 4, the input reading the address 5, and + 6. Only zaehler and the input at 5 are listed, and
  // the input appears under the name of the address it reads.
  EXPECT_EQ(Written(WriteDebugTable), "zaehler\t0x0003\n\"Licht-1/0/0\"\t0x0005\n");
}

TEST_F(EditorTablesTest, DebugTableWithoutComObjectsAndInputsIsEmpty) {
  Add(KindConstant, "0");
  EXPECT_EQ(Written(WriteDebugTable), "");
}

TEST_F(EditorTablesTest, EventLogListsExpressionsThenTheEventSources) {
  Add(KindConstant, "0");
  // Objects 1 to 16 are additions, and only 2 and 16 get expression text. So the table lists just
  // those two, 16 as 0010, and then the six event-source rows.
  for (int i = 1; i < 17; ++i) Add(KindAdd, "+");
  objects_[2]->exprText = "a+b";
  objects_[16]->exprText = "x+y";
  EXPECT_EQ(Written(WriteEventLogTable), "0002\ta+b\n0010\tx+y\n" + EventSourceRows);
  objects_.clear();
  // Even with no objects, the event-source rows are still written.
  EXPECT_EQ(Written(WriteEventLogTable), EventSourceRows);
}

TEST_F(EditorTablesTest, LongEventLogWholeAndInOrder) {
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string text = "value_" + std::to_string(i) + " + offset";
    Add(KindAdd, "+", text);
    char index[16];
    std::snprintf(index, sizeof index, "%04x", static_cast<unsigned>(i));
    expected += std::string(index) + "\t" + text + "\n";
  }
  // All 5000 lines are compared as a whole, so any line lost, doubled or out of order shows.
  EXPECT_EQ(Written(WriteEventLogTable), expected + EventSourceRows);
}

TEST_F(EditorTablesTest, EventSourcesInEnglish) {
  // The event-source names follow the selected language.
  SelectLanguage("usa");
  EXPECT_EQ(Written(WriteEventLogTable),
            "fff9\tSun data calculation\nfffa\tWeb Interface\nfffb\tUDP/TCP Interface\nfffc\tTimer\n"
            "fffd\tPrecison timer\nfffe\tKNX Interface\n");
}

TEST_F(EditorTablesTest, AssignmentTableIsOneLineOfEntries) {
  // The first number is the group address as main×2048 + middle×256 + sub; 2/1/7 gives 4096 + 256
  // + 7 = 4359. The bit length and calculation type the input reads with follow in hex. The
  // unimported "0/0/1" gives 1, and the addition, which is not an input, is left out.
  AddInput(AddImportedAddress("Licht", "1/0/0"), 1, 1);
  AddInput(AddImportedAddress("Soll", "2/1/7"), 5, 4);
  AddInput(Add(KindGroupAddress, "\"0/0/1\""), 4, 2);
  Add(KindAdd, "+", "a+b");
  EXPECT_EQ(Written(WriteAssignmentTable),
            "2048 { {\"Licht-1/0/0\"} \t0x0001 \t0x0001 } "
            "4359 { {\"Soll-2/1/7\"} \t0x0005 \t0x0004 } "
            "1 { {\"0/0/1\"} \t0x0004 \t0x0002 } ");
}

TEST_F(EditorTablesTest, AnAddressReadTwiceIsError103) {
  SOpObject* address = AddImportedAddress("Licht", "1/0/0");
  AddInput(address, 1, 1);
  // Two inputs reading the same imported address end the run with 103 and a report that names the
  // address.
  AddInput(address, 1, 1);
  const std::string path = ConsolePath();
  EXPECT_EXIT(
      {
        RedirectConsoleInto(path);
        Written(WriteAssignmentTable);
      },
      ::testing::ExitedWithCode(103), "");
  EXPECT_NE(FileText("console.txt").find("!! Anwendungsfehler !!\n  Gruppenadresse wurde doppelt definiert:\"Licht-1/0/0\"\n EC:103\n"),
            std::string::npos);
}

TEST_F(EditorTablesTest, AStreamThatIsNotOpenIsError8) {
  const std::string path = ConsolePath();
  // The same unopened-stream check runs for each of the three writers, each in its own child
  // process.
  for (void (*write)(const ObjectTable&, std::ostream&) : {WriteDebugTable, WriteEventLogTable, WriteAssignmentTable}) {
    EXPECT_EXIT(
        {
          RedirectConsoleInto(path);
          std::ofstream stream;
          write(objects_, stream);
        },
        ::testing::ExitedWithCode(8), "");
    EXPECT_EQ(FileText("console.txt"), "Datei konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde mit Fehler beendet.\n");
  }
}

TEST_F(EditorTablesTest, ATableThatCannotBeWrittenIsError8) {
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string path = ConsolePath();
  EXPECT_EXIT(
      {
        RedirectConsoleInto(path);
        std::ofstream stream("/dev/full");
        WriteEventLogTable(objects_, stream);
      },
      ::testing::ExitedWithCode(8), "");
  EXPECT_EQ(FileText("console.txt"), "Datei konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde mit Fehler beendet.\n");
}

}  // namespace
