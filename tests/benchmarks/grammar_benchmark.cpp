// Cost of parsing statement lines, to see what later changes to the grammar
// or its callers cost per line. Run by hand; not part of the test suite.
//
// With "--parse-lines FILE" it parses every line of the file once instead and
// reports the lines that do not match fully: scripts/bench.sh counts the
// instructions of ParseEveryLineOnce under callgrind.
//
// With "--dump-trees FILE" it prints, for every line of the file, what the
// parse gave: the flags, stop position, match length and attempts, then the
// tree. Two
// builds that print the same for a large set of lines build the same trees.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "codegen/compile_driver.h"
#include "driver/compile_state.h"
#include "codegen/object_table.h"
#include "codegen/tree_compiler.h"
#include "language/compile_context.h"
#include "language/grammar.h"

namespace {

// Every `mark` (two characters) of the line replaced by `value`.
std::string Substitute(std::string line, const char* mark, const std::string& value) {
  for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at)) line.replace(at, 2, value);
  return line;
}

// Lines of the kinds a program's code section is made of.
std::vector<std::string> TypicalLines(std::size_t count) {
  static const char* const kForms[] = {
      "Licht%1=\"Licht Wohnen %1\"b01",
      "Temp%1='1/2/%1'f16",
      "Zaehler%1=0u16",
      "if change(Taster%1) then write('1/3/%1'b01, !Licht%1) endif",
      "if Temp%1 > 22.5f16 then Heizung%1=AUS else Heizung%1=EIN endif",
      "Summe%1 = (a%1 + b%1) * 3u08 / 2u08 - 1u08",
      "Text%1 = convert(Zaehler%1, $$c14) + $ Grad$c14",
      "if cycle(1, 0) and Zaehler%1 < 100u16 then Zaehler%1 = Zaehler%1 + 1u16 endif",
      "/* Szene */ if event(\"Szene %1\"u08) then { a%1=1; b%1=2 } endif // Kommentar",
      "Ip%1 = 192.168.1.%1",
      "if htime(6, 30, 0) then write(address(0x1Fu16), 50%) endif",
  };
  const std::size_t formCount = sizeof kForms / sizeof kForms[0];
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(Substitute(kForms[i % formCount], "%1", std::to_string(i % 250)));
  }
  return lines;
}

std::string NestedIfLine(int depth, bool withEndif) {
  std::string line;
  for (int i = 0; i < depth; ++i) line += "if a" + std::to_string(i) + " then ";
  line += "x=1";
  if (withEndif)
    for (int i = 0; i < depth; ++i) line += " endif";
  return line;
}

void BM_TypicalLines(benchmark::State& state) {
  const std::vector<std::string> lines = TypicalLines(static_cast<std::size_t>(state.range(0)));
  const NVantoComp::SGrammatik grammar;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      NVantoComp::SParseResult result = NVantoComp::ParseStatement(grammar, line);
      if (!result.full) state.SkipWithError(("does not parse: " + line).c_str());
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TypicalLines)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_NestedIfWithEndif(benchmark::State& state) {
  const std::string line = NestedIfLine(static_cast<int>(state.range(0)), true);
  const NVantoComp::SGrammatik grammar;
  for (auto _ : state) benchmark::DoNotOptimize(NVantoComp::ParseStatement(grammar, line));
}
BENCHMARK(BM_NestedIfWithEndif)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Forms without "endif" are re-read by every enclosing alternative.
void BM_NestedIfWithoutEndif(benchmark::State& state) {
  const std::string line = NestedIfLine(static_cast<int>(state.range(0)), false);
  const NVantoComp::SGrammatik grammar;
  for (auto _ : state) benchmark::DoNotOptimize(NVantoComp::ParseStatement(grammar, line));
}
BENCHMARK(BM_NestedIfWithoutEndif)->DenseRange(2, 8, 2)->Unit(benchmark::kMicrosecond);

// A grammar object per line, as a caller without one of its own pays.
void BM_GrammarPerLine(benchmark::State& state) {
  const std::string line = "if Temp > 22.5f16 then Heizung=AUS else Heizung=EIN endif";
  for (auto _ : state) benchmark::DoNotOptimize(NVantoComp::ParseStatement(line));
}
BENCHMARK(BM_GrammarPerLine)->Unit(benchmark::kMicrosecond);

// Long lines must cost the same per item as short ones: a sum, a comment, a
// brace block and a call, each of `items` items.
std::string LongLine(int kind, int items) {
  std::string line;
  switch (kind) {
    case 0:
      line = "x = a0";
      for (int i = 1; i < items; ++i) line += " + a" + std::to_string(i);
      break;
    case 1:
      line = "x = 1 //" + std::string(static_cast<std::size_t>(items), 'c');
      break;
    case 2:
      line = "{ a0=1";
      for (int i = 1; i < items; ++i) line += "; a" + std::to_string(i) + "=1";
      line += " }";
      break;
    default:
      line = "f(a0";
      for (int i = 1; i < items; ++i) line += ", a" + std::to_string(i);
      line += ")";
      break;
  }
  return line;
}

void BM_LongLine(benchmark::State& state) {
  const std::string line = LongLine(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const NVantoComp::SGrammatik grammar;
  for (auto _ : state) {
    NVantoComp::SParseResult result = NVantoComp::ParseStatement(grammar, line);
    if (!result.full) state.SkipWithError("long line does not parse");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_LongLine)->ArgsProduct({{0, 1, 2, 3}, {100, 2000}})->Unit(benchmark::kMicrosecond);

// A program of `count` statements that the code generator compiles to objects:
// each statement declares its own variables, literals repeat across statements.
std::vector<std::string> CompiledProgram(std::size_t count) {
  static const char* const kForms[] = {
      "v%1 = %2u16",
      "t%1 = $Text %2$c20",
      "w%1 = v%1",
      "{ a%1 = 192.168.1.%2; b%1 = 50% } // Kommentar",
      "h%1 = /* Wert */ 0x1Fu16",
      "f%1 = 1.25; g%1 = f%1",
      "p%1 = 1.2.%2",
  };
  const std::size_t formCount = sizeof kForms / sizeof kForms[0];
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string named = Substitute(kForms[i % formCount], "%1", std::to_string(i));
    lines.push_back(Substitute(named, "%2", std::to_string(i % 250)));
  }
  return lines;
}

void ResetCompile(ObjectTable& table) {
  table.clear();
  ResetCompileState();
  CompileContext.phase = PhaseProgram;
}

// Parse and compile per statement, as the compile driver does for [Vanto].
void BM_ParseAndCompile(benchmark::State& state) {
  const std::vector<std::string> lines = CompiledProgram(static_cast<std::size_t>(state.range(0)));
  const NVantoComp::SGrammatik grammar;
  ObjectTable table;
  for (auto _ : state) {
    state.PauseTiming();
    ResetCompile(table);
    state.ResumeTiming();
    for (const std::string& line : lines) {
      const NVantoComp::SParseResult result = NVantoComp::ParseStatement(grammar, line);
      if (!result.full) state.SkipWithError(("does not parse: " + line).c_str());
      CompileTree(result, table);
    }
  }
  state.counters["objects"] = static_cast<double>(table.size());
  state.counters["us_per_statement"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetCompile(table);
}
BENCHMARK(BM_ParseAndCompile)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

// Kept out of line and unmangled so that callgrind can count it by name.
extern "C" __attribute__((noinline)) std::size_t ParseEveryLineOnce(const NVantoComp::SGrammatik* grammar,
                                                                   const std::vector<std::string>* lines) {
  std::size_t partial = 0;
  for (const std::string& line : *lines) {
    const NVantoComp::SParseResult result = NVantoComp::ParseStatement(*grammar, line);
    if (!result.full) ++partial;
  }
  return partial;
}

namespace {

// The lines of a file; false (after a message) when it cannot be read.
bool ReadLinesOf(const char* name, std::vector<std::string>& lines) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    std::cerr << "cannot read " << name << "\n";
    return false;
  }
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return true;
}

int ParseFile(const char* name) {
  std::vector<std::string> lines;
  if (!ReadLinesOf(name, lines)) return 2;
  const NVantoComp::SGrammatik grammar;
  const std::string first = "x=1";
  NVantoComp::ParseStatement(grammar, first);  // builds the rules outside the counted call
  const std::size_t partial = ParseEveryLineOnce(&grammar, &lines);
  std::cout << lines.size() << " lines, " << partial << " not matched fully\n";
  return partial == 0 ? 0 : 1;
}

// One line per parsed line: hit, full, too complex, too deep (0 or 1 each),
// stop, length, attempts, then the tree when the start rule matched.
int DumpTrees(const char* name) {
  std::vector<std::string> lines;
  if (!ReadLinesOf(name, lines)) return 2;
  const NVantoComp::SGrammatik grammar;
  for (const std::string& line : lines) {
    const NVantoComp::SParseResult result = NVantoComp::ParseStatement(grammar, line);
    std::cout << result.hit << result.full << result.tooComplex << result.tooDeep << ' ' << result.stop << ' '
              << result.length << ' ' << result.attempts << ' ' << (result.hit ? NVantoComp::DumpTree(result.tree) : std::string()) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--parse-lines") return ParseFile(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--dump-trees") return DumpTrees(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
