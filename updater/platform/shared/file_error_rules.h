// The report numbers that the DOS and the Windows file calls' error codes give: rules taken in
// order, the first that fits deciding. Each platform has its own rules; the search is this one.
#pragma once

enum FileStep { StepFind, StepOpen, StepCreate, StepWrite, StepClose };

// The steps a rule is for, a bit for each step.
constexpr unsigned char ForFind = 1 << StepFind, ForOpen = 1 << StepOpen,
                        ForCreate = 1 << StepCreate, ForMaking = ForOpen | ForCreate,
                        ForWriting = 1 << StepWrite | 1 << StepClose,
                        ForAnyStep = ForFind | ForMaking | ForWriting;
// The code of a rule that fits every code.
constexpr int AnyCode = 0;

struct FileErrorRule {
  int code;
  signed char number;  // a number of the fatal report, or FileAbsent
  unsigned char steps;
};

// The rules end with one for AnyCode at each step.
template <int N>
int FileErrorOf(const FileErrorRule (&rules)[N], int code, FileStep step) {
  for (const FileErrorRule& rule : rules)
    if ((rule.code == code || rule.code == AnyCode) && (rule.steps >> step & 1) != 0)
      return rule.number;
  return 0;
}
