// Bounds the nesting of expressions and statements, so that no source, however
// deep its parentheses or blocks, can exhaust the stack.
#pragma once

namespace zu32 {

class Compilation;

class NestingGuard {
 public:
  // Far deeper than any real program nests; shallow enough for every stack.
  static constexpr int kMaxDepth = 2000;

  // Reports "Nesting too deep" (fatal) once the limit is passed. Inline: a
  // guard stands around every primary and every statement.
  NestingGuard(Compilation& compilation, int& depth) : depth_(depth) {
    // One test on the common path; the report comes once, on the way in.
    if (++depth_ > kMaxDepth && depth_ == kMaxDepth + 1) ReportTooDeep(compilation);
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  // Past the limit the construct must not be compiled (this only matters
  // where fatal reports do not end the run).
  bool too_deep() const { return depth_ > kMaxDepth; }

 private:
  static void ReportTooDeep(Compilation& compilation);

  int& depth_;
};

}  // namespace zu32
