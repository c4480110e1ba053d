// A run that ends with an error while an output file is written leaves the file of
// the earlier run as it was and no temporary file beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/console.h"
#include "language/language_tables.h"
#include "output/usage_statistics.h"
#include "output/writers.h"
#include "output_file_fixture.h"
#include "program/configuration.h"
#include "program/options.h"

namespace {

class FailedWriteTest : public OutputFileTest {
 protected:
  void SetUp() override {
    Options = SCompilerOptions();
    // Besides the settings, the variable map and the usage counts are reset, so no count from an
    // earlier test carries into these runs.
    Configuration = SProgramConfiguration();
    Console = SConsole();
    OutputFileTest::SetUp();
    VariableMap.clear();
    ResetUsageCounts();
  }
  void TearDown() override {
    // objects_ is cleared before the pool, since the table holds pointers to objects that
    // NewObject made.
    objects_.clear();
    ClearObjectPool();
    Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole();
    OutputFileTest::TearDown();
  }

 public:
  // These helpers are public because the case lambdas get a FailedWriteTest& and call them through
  // it.
  SOpObject* Add(int kind, int bitLen, int calcType, const std::string& name) {
    SOpObject* object = NewObject();
    object->kind = kind;
    object->bitLen = NEibHelfer::EBitLen(bitLen);
    object->calcType = NEibHelfer::ECalcType(calcType);
    object->name = name;
    object->tableIndex = static_cast<int>(objects_.size());
    objects_.Append(object);
    return object;
  }

  SOpObject* AddAddress(const std::string& address, bool imported) {
    SOpObject* object = Add(KindGroupAddress, 1, 1, "\"" + address + "\"");
    // Only an imported address gets the ESF address column; without it the quoted name is a plain
    // address.
    if (imported) object->esfAttributes[EsfColumns()[EsfAddress]] = address;
    return object;
  }

  SOpObject* AddInput(SOpObject* address, int bitLen) {
    SOpObject* input = Add(KindInput, bitLen, 1, "input");
    input->inputs = {address};
    return input;
  }

  // The steps of the entry that write the controller file and the assignment table.
  void WriteControllerFileStep() {
    // Each step runs OpenOutputFile, the writes, then CloseOutputFile. As the tests below expect,
    // the old file is replaced only when the step gets through CloseOutputFile.
    std::ofstream stream;
    OpenOutputFile("out.txt", stream, 0);
    WriteWebServerLines({"W:01"}, stream);
    WriteControllerFile(objects_, stream);
    CloseOutputFile("out.txt", stream);
  }
  void WriteAssignmentTableStep() {
    std::ofstream stream;
    OpenOutputFile("assign.txt", stream, 1);
    WriteAssignmentTable(objects_, stream);
    CloseOutputFile("assign.txt", stream);
  }
  void WriteAddressTableStep() {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < objects_.size(); ++i) indexes.push_back(static_cast<int>(i));
    WriteAddressTable(indexes, objects_, "adressen.txt");
  }

  ObjectTable objects_;
};

struct SFailedWrite {
  const char* what;
  int exitCode;
  const char* file;  // the file the step writes
  std::function<void(FailedWriteTest&)> prepare;
  // This is a pointer to a member step, called as (this->*c.write)() on the fixture.
  void (FailedWriteTest::*write)();
};

// A serial port at an interface address whose entry `index` the controller refuses.
std::function<void(FailedWriteTest&)> WithSerialEntry(std::size_t index, const std::string& entry) {
  // busInterface is an address, so the serial entries are checked. Only the entry at index is
  // replaced; the other four keep the values set here.
  return [index, entry](FailedWriteTest&) {
    Options.busInterface = "1.1.1";
    Configuration.rs232 = {"9600", "8", "1", "0", "0"};
    Configuration.rs232[index] = entry;
  };
}

TEST_F(FailedWriteTest, OldFileUnchangedAndNoTemporaryLeft) {
  const std::vector<SFailedWrite> cases = {
      {"too many objects", 29, "out.txt",
       [](FailedWriteTest& t) {
         Options.maxObjects = 1;
         t.Add(KindConstant, 8, 2, "0");
         t.Add(KindConstant, 8, 2, "1");
       },
       &FailedWriteTest::WriteControllerFileStep},
      {"baud rate", 69, "out.txt", WithSerialEntry(0, "9601"), &FailedWriteTest::WriteControllerFileStep},
      {"data bits", 70, "out.txt", WithSerialEntry(1, "9"), &FailedWriteTest::WriteControllerFileStep},
      {"stop bits", 71, "out.txt", WithSerialEntry(2, "3"), &FailedWriteTest::WriteControllerFileStep},
      {"parity", 72, "out.txt", WithSerialEntry(3, "E"), &FailedWriteTest::WriteControllerFileStep},
      {"flow control", 73, "out.txt", WithSerialEntry(4, "3"), &FailedWriteTest::WriteControllerFileStep},
      {"NTP", 92, "out.txt", [](FailedWriteTest&) { Configuration.ntp = {"2"}; },
       &FailedWriteTest::WriteControllerFileStep},
      {"FTP timeout", 99, "out.txt", [](FailedWriteTest&) { Configuration.ftp = {"s", "n", "p", "d", "59", "3000"}; },
       &FailedWriteTest::WriteControllerFileStep},
      {"FTP telegrams", 100, "out.txt", [](FailedWriteTest&) { Configuration.ftp = {"s", "n", "p", "d", "60", "30001"}; },
       &FailedWriteTest::WriteControllerFileStep},
      {"ModBus count", 148, "out.txt", [](FailedWriteTest&) { Configuration.modBusTcp = std::vector<std::string>(12, "1"); },
       &FailedWriteTest::WriteControllerFileStep},
      {"address read twice", 103, "assign.txt",
       [](FailedWriteTest& t) {
         SOpObject* address = t.AddAddress("1/0/0", true);
         t.AddInput(address, 1);
         t.AddInput(address, 1);
       },
       &FailedWriteTest::WriteAssignmentTableStep},
      {"two bit lengths, plain number first", 104, "assign.txt",
       [](FailedWriteTest& t) {
         // The same address, once as a plain number and once imported, is read with bit lengths 4
         // and 1. It ends the run with 104 in either order.
         t.AddInput(t.AddAddress("1/0/0", false), 4);
         t.AddInput(t.AddAddress("1/0/0", true), 1);
       },
       &FailedWriteTest::WriteAssignmentTableStep},
      {"two bit lengths, imported first", 104, "assign.txt",
       [](FailedWriteTest& t) {
         t.AddInput(t.AddAddress("1/0/0", true), 1);
         t.AddInput(t.AddAddress("1/0/0", false), 4);
       },
       &FailedWriteTest::WriteAssignmentTableStep},
      {"malformed imported address", 9, "adressen.txt",
       [](FailedWriteTest& t) {
         t.AddAddress("1/0/0", true);
         // 1/9/0 is refused as malformed with 9 while the address table is written.
         t.AddAddress("1/9/0", true);
       },
       &FailedWriteTest::WriteAddressTableStep},
  };
  // This is the earlier run's content, which every failing case must leave in place.
  const std::string old = "written by an earlier run\n";
  // A folder that takes no temporary file (read-only, or another user's) holds the
  // new content elsewhere until the commit: the old file stays all the same.
  for (const bool refusing : {false, true}) {
    SCOPED_TRACE(refusing ? "folder refuses temporaries" : "temporary beside the file");
    std::optional<RefusingOutputFolders> held;
    // When refusing, RefusingOutputFolders at directory_ + "_held" takes the temporaries, and
    // HeldNames must be empty after each case.
    if (refusing) held.emplace(directory_.string() + "_held");
    for (const SFailedWrite& c : cases) {
      SCOPED_TRACE(c.what);
      { std::ofstream(directory_ / c.file) << old; }
      // prepare and the step both run in the child, so the parent's objects_ stays empty from case
      // to case. The child's console goes to the error stream.
      EXPECT_EXIT(
          {
            std::cout.rdbuf(std::cerr.rdbuf());
            c.prepare(*this);
            (this->*c.write)();
          },
          ::testing::ExitedWithCode(c.exitCode), "");
      EXPECT_EQ(FileText(c.file), old);
      // The folder must hold only the case's file; any other name is a temporary left behind.
      EXPECT_EQ(FileNames(), std::vector<std::string>{c.file}) << "a temporary file was left";
      if (held) {
        EXPECT_TRUE(held->HeldNames().empty()) << "a held temporary was left";
      }
      // Removing the file lets the next case start with only its own file in the folder.
      std::filesystem::remove(directory_ / c.file);
    }
  }
}

// The same steps without a fault replace the old file.
TEST_F(FailedWriteTest, CompleteFilesReplaceTheOldOnes) {
  // One imported address is read once, so the assignment table gets exactly one entry.
  AddInput(AddAddress("1/0/0", true), 1);
  for (const bool refusing : {false, true}) {
    SCOPED_TRACE(refusing ? "folder refuses temporaries" : "temporary beside the file");
    std::optional<RefusingOutputFolders> held;
    if (refusing) held.emplace(directory_.string() + "_held");
    { std::ofstream(directory_ / "out.txt") << "old"; }
    { std::ofstream(directory_ / "assign.txt") << "old"; }
    ConsoleCapture console;
    WriteAssignmentTableStep();
    WriteControllerFileStep();
    // Address 1/0/0 gives 2048, and both the bit length and the calculation type are 1.
    EXPECT_EQ(FileText("assign.txt"), "2048 { {\"1/0/0\"} \t0x0001 \t0x0001 } ");
    // The file starts with "#" header lines, which the controller tests' writes into a plain
    // stream do not have.
    EXPECT_EQ(FileText("out.txt").substr(0, 15), "#\n# Eib-Configu");
    // Both old files were replaced, and nothing else was left in the folder.
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"assign.txt", "out.txt"}));
    if (held) {
      EXPECT_TRUE(held->HeldNames().empty());
    }
  }
}

}  // namespace
