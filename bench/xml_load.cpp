// Loading a large XML data file (about 2 MB, with scripts) three ways: converted
// into the compact tree from the text, TinyXML's parse of the same text alone (the
// floor of any text load), and the compact tree read from its precompiled ".xmla".
// Prints the ratios after the runs.

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "platform/fs/files.h"

namespace {

struct TFixture {
  std::filesystem::path folder;
  std::string xml;   // path of the text form
  std::string xmla;  // path of the precompiled form, in its own folder
};

std::string MakeXml() {
  std::string out = "<?xml version=\"1.0\"?>\n<level name=\"bench\">\n";
  char line[512];
  // The size is tested only between scenes, so the text passes 2,097,152 bytes by less than one
  // scene and no element is cut off.
  for (int scene = 0; out.size() < 2 * 1024 * 1024; ++scene) {
    std::snprintf(line, sizeof line, "  <scene id=\"scene%d\" width=\"1024\" height=\"768\" music=\"theme%d\">\n",
                  scene, scene % 7);
    out += line;
    for (int i = 0; i < 20; ++i) {
      // The attributes follow from the index alone, so each run builds the same text. Sprite 14
      // gets dish1, x 434, y 238, z 4 and angle 1.40.
      std::snprintf(line, sizeof line,
                    "    <sprite name=\"item%d\" texture=\"food/dish%d.png\" x=\"%d\" y=\"%d\" z=\"%d\" "
                    "angle=\"%.2f\" alpha=\"0.85\"/>\n",
                    i, i % 13, i * 31 % 1024, i * 17 % 768, i % 5, i * 0.1);
      out += line;
    }
    out += "    <SCRIPT event=\"start\">\n";
    for (int i = 0; i < 12; ++i) {
      // Quotes may stand unescaped in element text. A less-than sign or an ampersand added here
      // would need escaping.
      std::snprintf(line, sizeof line,
                    "      -- step %d of the opening\n      Move(\"item%d\", %d, %d, 0.25) if done then Play(\"tick\") end\n",
                    i, i, i * 40, i * 25);
      out += line;
    }
    out += "    </SCRIPT>\n  </scene>\n";
  }
  return out + "</level>\n";
}

const TFixture& Fixture() {
  // Built once, by whichever caller comes first. The benchmarks call this before their timed
  // loops, so generating and converting the file is not measured.
  static TFixture fixture = [] {
    TFixture f;
    f.folder = std::filesystem::temp_directory_path() / "kv_bench_xml_load";
    std::filesystem::create_directories(f.folder / "text");
    std::filesystem::create_directories(f.folder / "binary");
    f.xml = (f.folder / "text/level.xml").string();
    WriteFileAtomic(f.xml, MakeXml());
    TXmlNode tree;
    TXmlNode::ConvertXmlFile(f.xml, tree);
    std::vector<uint8_t> content = tree.CopyOutContent();
    // Only the precompiled file is written to this folder, so it never lies beside the text that
    // BM_XmlTextToTree loads.
    f.xmla = (f.folder / "binary/level.xml").string();  // loads binary/level.xmla
    WriteFileAtomic(PrecompiledXmlPath(f.xmla), content.data(), content.size());
    return f;
  }();
  return fixture;
}

void BM_XmlTextToTree(benchmark::State& state) {
  const TFixture& f = Fixture();
  for (auto _ : state) {
    // The node lives inside the loop, so freeing the tree is timed along with loading it.
    TXmlNode node;
    TXmlNode::LoadXmlFile(f.xml, node);
    benchmark::DoNotOptimize(node.TotalSize());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.xml));
}

void BM_TinyXmlParseOnly(benchmark::State& state) {
  const TFixture& f = Fixture();
  // A process-wide TinyXML setting that stays in force after this benchmark. It keeps runs of
  // white space in the scripts instead of collapsing them to one space.
  TiXmlBase::SetCondenseWhiteSpace(false);
  for (auto _ : state) {
    TiXmlDocument document;
    // LoadFile opens and reads the file as well as parsing it, so this floor includes the file
    // access.
    document.LoadFile(f.xml.c_str());
    benchmark::DoNotOptimize(document.FirstChild());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.xml));
}

void BM_PrecompiledToTree(benchmark::State& state) {
  const TFixture& f = Fixture();
  for (auto _ : state) {
    TXmlNode node;
    TXmlNode::LoadXmlFile(f.xmla, node);
    benchmark::DoNotOptimize(node.TotalSize());
  }
  // Counts the text file's size, not the precompiled one's, so that the bytes per second of all
  // three benchmarks compare directly.
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(f.xml));
}

// The function names are the keys main looks up, and all three need the same unit, because the
// stored times are in that unit and are divided by each other.
BENCHMARK(BM_XmlTextToTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrecompiledToTree)->Unit(benchmark::kMillisecond);

// Keeps the real time per iteration of each benchmark for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, a later run of the same name overwrites the earlier one.
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Indexing gives 0 for a benchmark that did not run, for example one filtered out. The test
  // below then skips the ratios and the division by zero.
  double text = reporter.times["BM_XmlTextToTree"];
  double parse = reporter.times["BM_TinyXmlParseOnly"];
  double binary = reporter.times["BM_PrecompiledToTree"];
  if (text > 0 && parse > 0 && binary > 0) {
    std::printf("XML size: %.2f MB; precompiled: %.2f MB\n",
                std::filesystem::file_size(Fixture().xml) / 1048576.0,
                std::filesystem::file_size(PrecompiledXmlPath(Fixture().xmla)) / 1048576.0);
    std::printf("text to tree / TinyXML parse alone: %.2f\n", text / parse);
    std::printf("TinyXML parse alone / precompiled load: %.1f\n", parse / binary);
    std::printf("text to tree / precompiled load: %.1f\n", text / binary);
  }
  // Comes after the sizes are read from these files. If no benchmark ran, this call builds the
  // fixture just to delete it.
  std::filesystem::remove_all(Fixture().folder);
  return 0;
}
