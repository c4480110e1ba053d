// Not built yet: the emitters, the page-level records, the sized elements, the
// page-level statement actions and the end of a grid element. Until they are,
// each only notes where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

namespace {
void NoteEnd(const char* last) { WebMatchEnd = last; }
}  // namespace

void EmitWebElement(const std::string& /*kind*/, const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitNone(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitHeader(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitFooter(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitDesign(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitPageGroup(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitPageName(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitLine(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitPictureChart(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitMchart(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitMtimechart(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitWeboutput(const char* /*first*/, const char* last) { NoteEnd(last); }
void ApplyPictureSize(const char* /*first*/, const char* last) { NoteEnd(last); }
void ApplyMchartSize(const char* /*first*/, const char* last) { NoteEnd(last); }
void ApplyOutputSize(const char* /*first*/, const char* last) { NoteEnd(last); }
void ApplyTimeChartSize(const char* /*first*/, const char* last) { NoteEnd(last); }
void PlaceWebElement(const char* /*first*/, const char* /*last*/) {}
void NoteKeywordEnd(const char* /*first*/, const char* last) { NoteEnd(last); }
void StoreLineRecord(const char* /*first*/, const char* /*last*/) {}
void EmitPage(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitTimeChartColour(const char* /*first*/, const char* last) { NoteEnd(last); }
void AppendColourGraph(const char* /*first*/, const char* last) { NoteEnd(last); }
void CheckColourCode(const char* /*first*/, const char* last) { NoteEnd(last); }
void EmitUser(const char* /*first*/, const char* last) { NoteEnd(last); }
void InsertItemCount(const char* /*first*/, const char* last) { NoteEnd(last); }
