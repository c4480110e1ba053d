// A scratch working directory for the tests of the file writers, with the program
// name and version that the file headers name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/file_identity.h"
#include "driver/compile_state.h"
#include "program/options.h"
#include "support/test_support.h"

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() / ("vanto_output_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    Options.workDir = directory_.string() + "/";
    Console.programName = "VantoComp";
    Options.versionText = "v3.201 (Windows Win32 Version)";
    LineEnd = "\n";
    ResetCompileState();
  }
  void TearDown() override {
    ResetCompileState();
    std::filesystem::remove_all(directory_);
    Options.workDir.clear();
  }

  // A file of the scratch directory, byte for byte.
  std::string FileText(const std::string& name) const { return ReadFile((directory_ / name).string()); }

  // The names in the scratch directory, sorted: what a run left behind.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path directory_;
};
