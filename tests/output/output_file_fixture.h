// A scratch working directory for the tests of the file writers, with the program
// name and version that the file headers name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "driver/compile_state.h"
#include "driver/settings.h"
#include "support/test_support.h"

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() / ("vanto_output_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    Settings.workDir = directory_.string() + "/";
    Settings.programName = "VantoComp";
    Settings.versionText = "v3.201 (Windows Win32 Version)";
    LineEnd = "\n";
    ResetCompileState();
  }
  void TearDown() override {
    ResetCompileState();
    std::filesystem::remove_all(directory_);
    Settings.workDir.clear();
  }

  // A file of the scratch directory, byte for byte.
  std::string FileText(const std::string& name) const { return ReadFile((directory_ / name).string()); }

  std::filesystem::path directory_;
};
