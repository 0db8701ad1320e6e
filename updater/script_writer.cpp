// Writes the eight scripts; an existing one is kept only on the answer N or n.
#include "script_writer.h"

#include "answer_field.h"
#include "answer_line.h"
#include "console_output.h"
#include "fatal_report.h"
#include "platform/files.h"
#include "qualify_path.h"
#include "script_file.h"
#include "text_builder.h"

namespace {

// Only a one-character answer can keep the file; "No" or an empty answer lets it be replaced.
bool KeepsFile(Text answer) {
  return answer.length == 1 && (answer.data[0] == 'N' || answer.data[0] == 'n');
}

}  // namespace

void WriteScripts(TextSpace& space, const ScriptTable& table) {
  for (const DoorScript& script : table.entry) {
    size_t mark = MarkSpace(space);
    bool keep =
        ScriptExists(space, script.full_path) && KeepsFile(AskOverwrite(space, script.full_path));
    ReleaseSpace(space, mark);
    if (!keep) WriteScriptFile(space, script.full_path, script.file_bytes);
  }
}

bool ScriptExists(TextSpace& space, Text full_path) {
  size_t mark = MarkSpace(space);
  Text path = QualifyPath(space, full_path);
  int found = FindOrdinaryFile(path.data);
  ReleaseSpace(space, mark);
  // Absence is an ordinary result here; every other code goes through Require first.
  if (found != FileAbsent) Require(found);
  return found == FileFound;
}

Text AskOverwrite(TextSpace& space, Text full_path) {
  WriteLineEnd();
  WriteText(full_path);
  WriteLine(TextOf(" Exists!"));
  return ReadAnswer(space, TextOf("Overwrite This File? (Y/n) : "));
}

// Asks again until TakeAnswerField accepts the line. The result stays in the string space, valid
// until the caller releases to an earlier mark.
Text ReadAnswer(TextSpace& space, Text prompt) {
  for (;;) {
    WriteText(prompt);
    LineEdit line;
    ReadAnswerLine(line);
    Text field;
    if (TakeAnswerField(Text{line.text, static_cast<size_t>(line.length)}, &field)) {
      // The line buffer ends with this pass of the loop, so the field is copied out before
      // returning.
      TextBuilder answer = BeginText(space);
      AppendText(answer, field);
      return EndText(answer);
    }
    WriteLineEnd();
    WriteLine(TextOf("Redo from start"));
  }
}
