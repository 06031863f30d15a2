#pragma once
// The one shape every benchmark's summary takes, so that bench.sh can show
// them all alike: a title, notes, then one row per figure with what it is
// set against (the peer), their ratio, the target and whether it is met.
//
//   render: drawing speed of the software device (best of 5 repetitions)
//     1920 x 1080 fan; 640 x 480 showcase frame, 30 steps in
//     measure            figure        peer                  ratio  target  met
//     fan rotated, avx2  812.3 Mpx/s   plain 201.1 Mpx/s     4.04x       -    -
//
// A benchmark prints its tables on stdout and everything else (Google
// Benchmark's repetitions, progress) on stderr; bench.sh keeps the latter in
// build/release/bench/raw-<name>.txt.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class SummaryTable {
 public:
  // One row: Add(measure, figure), then optionally .Against(peer, ratio)
  // and .Target(target, met).
  class Row {
   public:
    Row(std::string measure, std::string figure) : measure_(std::move(measure)), figure_(std::move(figure)) {}
    // What the figure is set against, and how many times the peer it is
    // (larger is better; 0 for no ratio).
    Row& Against(std::string peer, double ratio) {
      peer_ = std::move(peer);
      ratio_ = ratio;
      return *this;
    }
    // The target, e.g. AtLeast(1.0), and whether it is met.
    Row& Target(std::string target, bool met) {
      target_ = std::move(target);
      met_ = met;
      return *this;
    }

   private:
    friend class SummaryTable;
    std::string measure_, figure_, peer_, target_;
    double ratio_ = 0;
    std::optional<bool> met_;
  };

  SummaryTable(std::string name, std::string title) : name_(std::move(name)), title_(std::move(title)) {}

  void Note(std::string line) { notes_.push_back(std::move(line)); }
  Row& Add(std::string measure, std::string figure) {
    return rows_.emplace_back(std::move(measure), std::move(figure));
  }
  bool Empty() const { return rows_.empty(); }

  // "812.3 Mpx/s"; "-" when the value is not positive (the benchmark did not run).
  static std::string Value(double v, const char* unit, int decimals = 1) {
    if (!(v > 0)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, v, unit);
    return text;
  }
  // "4.04x", for a figure that is itself a ratio.
  static std::string Times(double v) { return v > 0 ? Number(v) + "x" : "-"; }
  // Targets: ">= 10.50x" for a ratio, "<= 266.4 MiB" for a figure.
  static std::string AtLeast(double ratio) { return ">= " + Times(ratio); }
  static std::string AtMost(double v, const char* unit) { return "<= " + Value(v, unit); }

  void Print(std::FILE* out = stdout) const {
    std::fprintf(out, "%s: %s\n", name_.c_str(), title_.c_str());
    for (const std::string& n : notes_) std::fprintf(out, "  %s\n", n.c_str());
    const std::vector<std::string> head = {"measure", "figure", "peer", "ratio", "target", "met"};
    std::vector<std::vector<std::string>> cells;
    for (const Row& r : rows_) {
      cells.push_back({r.measure_, r.figure_.empty() ? "-" : r.figure_, r.peer_.empty() ? "-" : r.peer_,
                       Times(r.ratio_), r.target_.empty() ? "-" : r.target_,
                       r.met_ ? (*r.met_ ? "yes" : "NO") : "-"});
    }
    std::vector<size_t> width(head.size());
    for (size_t c = 0; c < head.size(); ++c) {
      width[c] = head[c].size();
      for (const auto& line : cells) width[c] = std::max(width[c], line[c].size());
    }
    // Text left, figures right.
    const bool right[] = {false, true, false, true, true, false};
    auto printLine = [&](const std::vector<std::string>& line) {
      std::string text;
      for (size_t c = 0; c < line.size(); ++c) {
        const std::string pad(width[c] - line[c].size(), ' ');
        text += "  " + (right[c] ? pad + line[c] : line[c] + pad);
      }
      while (!text.empty() && text.back() == ' ') text.pop_back();
      std::fprintf(out, "%s\n", text.c_str());
    };
    printLine(head);
    for (const auto& line : cells) printLine(line);
    std::fprintf(out, "\n");
    std::fflush(out);
  }

 private:
  static std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
  }

  std::string name_, title_;
  std::vector<std::string> notes_;
  std::deque<Row> rows_;
};
