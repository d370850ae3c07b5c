// Speech synthesis per read-aloud segment of about 100 characters: the text front end, the
// tokenizer and the ONNX Runtime session overhead (small test models: one that echoes its inputs, one
// that makes a tone burst per token), with the peak memory of the whole run. With the real model files in
// ~/.vocalith/kokoro, also the real-time factor of one minute of speech.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "murmelo/engine/speech_engine.h"
#include "murmelo/front_end/g2p.h"
#include "murmelo/tokenizer/tokenizer.h"
#include "platform/runtime/task.h"
#include "support/child_process.h"

namespace {

using namespace scrivly;
using namespace scrivly::murmelo;
using Clock = std::chrono::steady_clock;

// Clock is steady_clock, so a system time change during a run cannot distort the result.
double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts characters, not bytes: every UTF-8 byte except the continuation bytes (10xxxxxx) starts a
// character. "第12章" is 8 bytes but counts as 4.
std::size_t char_count(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Segments of a novel's chapter, each about 100 characters, with numbers and English in some.
std::vector<std::string> segments() {
  const std::vector<std::string> base = {
      "第12章 风起云涌。夜色渐深，城南的老街上只剩下几盏昏黄的路灯，他把手机揣进口袋，",
      "抬头看了看天，心想明天还要早起去见那位从上海来的王经理。",
      "会议室里坐满了人，投影仪上显示着第三季度的销售数据：营业额增长了12.5%，净利润达到3.14亿元，",
      "比去年同期多了将近一倍。",
      "“你听说过OpenAI吗？”她低声问道，眼睛却一直盯着屏幕上的代码，“他们最新的模型据说能写小说了。”",
      "他笑了笑，没有回答。",
      "雨一直下到凌晨三点才停，屋檐上的水滴答滴答地落在青石板上，像是在数着时间，",
      "一秒，两秒，直到天边泛起鱼肚白。",
      "这本书一共有256页，售价49.90元，是他在2019年的冬天买的，封面上印着一行小字：Hello World。",
      "她把信折好，放进信封，又在背面写下了日期和地址，然后轻轻地叹了口气，仿佛放下了一块压在心头多年的石头。",
  };
  // Starts with one empty segment so that out.back() is valid from the first line on.
  std::vector<std::string> out(1);
  for (const std::string& line : base) {
    // The length is tested before a line is added, so a segment may run well past 75 characters.
    // The first two lines have 41 + 28 = 69, so the third (50) still joins them and the segment
    // ends at 119. The last segment holds whatever is left and may be shorter.
    if (char_count(out.back()) >= 75) out.emplace_back();
    out.back() += line;
  }
  return out;
}

std::filesystem::path write_voices(const std::filesystem::path& dir) {
  // One voice of 510 rows of 256 floats, in the binary map form.
  std::string bytes;
  // Counts up to 250 take one byte. Larger ones are the byte 251 and then two bytes, low byte
  // first: 510 becomes 251, 0xFE, 0x01. Two bytes hold at most 65535, enough for the counts used
  // here.
  auto put_count = [&](std::uint64_t v) {
    if (v <= 250) bytes.push_back(static_cast<char>(v));
    else { bytes.push_back(static_cast<char>(251)); bytes.push_back(static_cast<char>(v & 0xFF)); bytes.push_back(static_cast<char>(v >> 8)); }
  };
  put_count(1);
  // The byte length of the name that follows; change both together.
  put_count(6);
  bytes += "zf_001";
  put_count(510);
  for (int r = 0; r < 510; ++r) {
    // Each row is itself nested, one list of 256 floats, so both counts are repeated for every
    // row. The whole file comes to 11 + 510 * (1 + 3 + 1024) = 524,291 bytes.
    put_count(1);
    put_count(256);
    for (int f = 0; f < 256; ++f) {
      const float value = 0.01f * static_cast<float>(f);
      bytes.append(reinterpret_cast<const char*>(&value), 4);
    }
  }
  const auto path = dir / "voices.bin";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Stats {
  double median = 0, mean = 0, max = 0;
};
// Takes a copy because it sorts. `v` must not be empty: the median and the maximum are read by
// position. With an even count the median is the upper of the two middle values, not their mean.
Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  Stats s;
  s.median = v[v.size() / 2];
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  s.max = v.back();
  return s;
}

void print(const char* what, const Stats& s) {
  std::printf("  %-34s median %8.3f ms   mean %8.3f ms   max %8.3f ms\n", what, s.median, s.mean, s.max);
}

// Declared ahead because test_model_part, which sets the order of the measurements, comes first.
void time_synthesis(const std::filesystem::path& models, const char* model, const std::vector<std::string>& texts);

void test_model_part(const std::filesystem::path& models) {
  const std::vector<std::string> texts = segments();
  std::size_t chars = 0;
  for (const auto& t : texts) chars += char_count(t);
  std::printf("%zu segments, %.0f characters each on average\n", texts.size(), double(chars) / double(texts.size()));

  // Must stay the first g2p call of the process. Creating an engine or synthesizing before it
  // could build the shared tables early and make this figure meaningless.
  auto cold = Clock::now();
  (void)g2p(texts[0], true);
  std::printf("  first front-end call (builds the shared tables): %.0f ms\n", ms_since(cold));

  for (const char* name : {"echo_v11.onnx", "burst_v11.onnx"}) time_synthesis(models, name, texts);
}

void time_synthesis(const std::filesystem::path& models, const char* model, const std::vector<std::string>& texts) {
  auto engine = rt::block_on(SpeechEngine::create(models / model, write_voices(models)));
  // Exiting with 1 ends the child with a failure status, which main turns into its own exit
  // status.
  if (!engine) {
    std::printf("engine failed: %s\n", engine.error().display().c_str());
    std::exit(1);
  }
  std::printf(" model %s\n", model);
  const Voice voice = Voice::v11(VoiceId::Zf001, 1);
  (void)rt::block_on(engine->synthesize(texts[0], voice));  // warm the session

  // The three vectors get one entry per text and round, in the same order, so equal indexes belong
  // to the same text. The overhead below depends on that.
  std::vector<double> front_end, tokenizer, synthesis;
  std::size_t tokens = 0, samples = 0;
  for (int round = 0; round < 20; ++round) {
    for (const std::string& text : texts) {
      auto t0 = Clock::now();
      std::string phonemes = g2p(text, true).value();
      front_end.push_back(ms_since(t0));
      auto t1 = Clock::now();
      tokens += tokenize(phonemes, true).size();
      tokenizer.push_back(ms_since(t1));
      auto t2 = Clock::now();
      // Synthesis gets the text, not the phonemes made above, so this time includes the front end
      // and the tokenizer again.
      samples += rt::block_on(engine->synthesize(text, voice)).value().size();
      synthesis.push_back(ms_since(t2));
    }
  }
  std::vector<double> overhead;
  // Subtracted run by run, before any statistics: 5.0 ms in all with 1.5 ms of front end and 0.1
  // ms of tokenizer leaves 3.4 ms. The parts come from separate calls, so noise can push a small
  // result below zero.
  for (std::size_t i = 0; i < synthesis.size(); ++i) overhead.push_back(synthesis[i] - front_end[i] - tokenizer[i]);
  std::printf("  %zu tokens and %zu samples per segment on average\n", tokens / synthesis.size(), samples / synthesis.size());
  print("front end (g2p)", stats(front_end));
  print("tokenizer", stats(tokenizer));
  print("synthesize (all)", stats(synthesis));
  print("session overhead (synthesize - rest)", stats(overhead));
}

// Without HOME the path is relative, .vocalith/kokoro under the current folder.
std::filesystem::path real_model_folder() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / ".vocalith" / "kokoro";
}

// Failures print a line and return normally; they do not affect the exit status of the benchmark.
void real_model_part() {
  const auto model = real_model_folder() / "kokoro-v1.1-zh.onnx";
  const auto voices = real_model_folder() / "voices-v1.1-zh.bin";
  auto load = Clock::now();
  auto engine = rt::block_on(SpeechEngine::create(model, voices));
  if (!engine) {
    std::printf("real model: failed to load: %s\n", engine.error().display().c_str());
    return;
  }
  std::printf("real model: loaded in %.0f ms\n", ms_since(load));
  const std::vector<std::string> texts = segments();
  const Voice voice = Voice::v11(VoiceId::Zf001, 1);
  double audio_seconds = 0, compute_ms = 0;
  // Goes round the segments until a minute of audio exists, so the number of calls depends on the
  // model's output. There is no warm-up: the cost of the first call is part of the total.
  for (std::size_t i = 0; audio_seconds < 60; ++i) {
    auto t = Clock::now();
    auto samples = rt::block_on(engine->synthesize(texts[i % texts.size()], voice));
    compute_ms += ms_since(t);
    if (!samples) {
      std::printf("real model: synthesis failed: %s\n", samples.error().display().c_str());
      return;
    }
    audio_seconds += static_cast<double>(samples->size()) / kSampleRate;
  }
  // Computing time divided by audio time: 12 s of work for 60 s of speech gives 0.200. Below 1 is
  // faster than playback.
  std::printf("real model: %.1f s of speech in %.1f s: real-time factor %.3f\n", audio_seconds, compute_ms / 1000,
              compute_ms / 1000 / audio_seconds);
}

}  // namespace

int main() {
  // The process id keeps simultaneous runs out of each other's folder.
  const std::filesystem::path models = std::filesystem::temp_directory_path() / ("scrivly-bench-speech-" + std::to_string(getpid()));
  std::filesystem::create_directories(models);
  const std::string command = std::string("/usr/bin/python3 ") + SCRIVLY_SOURCE_DIR +
                              "/tools/test_models/make_speech_models.py " + models.string();
  if (std::system(command.c_str()) != 0) {
    std::printf("could not build the test models (needs /usr/bin/python3 with onnx and numpy)\n");
    return 1;
  }
  std::printf("speech synthesis per segment, test models: echo (no audio work) and burst (600 samples per token)\n");
  auto run = scrivly::bench::run_in_child([&] { test_model_part(models); });
  std::printf("  peak memory of the whole run: %.1f MB\n", run.peak_mb);
  const auto folder = real_model_folder();
  if (std::filesystem::exists(folder / "kokoro-v1.1-zh.onnx") && std::filesystem::exists(folder / "voices-v1.1-zh.bin")) {
    // A second child, so that the memory of the test models does not count in this peak.
    auto real = scrivly::bench::run_in_child([] { real_model_part(); });
    std::printf("  peak memory (real model part): %.1f MB\n", real.peak_mb);
  } else {
    std::printf("real model: skipped (kokoro-v1.1-zh.onnx and voices-v1.1-zh.bin are not both in %s)\n", folder.c_str());
  }
  std::filesystem::remove_all(models);
  // Only the test model part decides the status; the real model is optional.
  return run.ok ? 0 : 1;
}
