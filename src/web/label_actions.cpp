// The label list of chart and pchart, and the graph labels of mchart, mpchart and
// picture.
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

constexpr std::size_t MostChartLabels = 4;
// A chart label with its two dollar signs.
constexpr std::size_t LongestChartLabel = 15;

[[noreturn]] void ThrowBadLabel(const char* message, const std::string& piece) {
  throw NMeldungen::CSyntaxError(TranslateWeb(message) + " => >" + piece + "<", BadLabelError);
}

}  // namespace

void AppendChartLabels(const char* first, const char* last) {
  // An empty list appends nothing and raises no error.
  const std::vector<std::string> pieces = ListItems(WithoutEnds(std::string(first, last)));
  std::string label;
  // At most four pieces are checked and appended; any further pieces lead to the error after the
  // loop.
  for (std::size_t i = 0; i < pieces.size() && i < MostChartLabels; ++i) {
    const std::string& piece = pieces[i];
    // A lone "$" fails this check, because both dollar signs must be separate characters.
    if (piece.size() < 2 || piece.front() != '$' || piece.back() != '$')
      ThrowBadLabel("Beschriftungstext muss  mit $-Zeichen eingerahmt werden.", piece);
    // The 15 bytes include both dollar signs, so the text inside may have at most 13 bytes.
    if (piece.size() > LongestChartLabel) ThrowBadLabel("Beschriftung mit max. 16 Zeichen erlaubt.", piece);
    label = WithoutEnds(piece);
    // The controller counts these labels in plain bytes.
    TopCodeString() += ":L" + LowerHex(static_cast<unsigned>(label.size()), 2) + ":" + label;
  }
  // The first four labels are already appended by now, and the message quotes the last of them
  // without its dollar signs.
  if (pieces.size() > MostChartLabels)
    throw NMeldungen::CSyntaxError(TranslateWeb("Zu viele Argumente.") + " => >" + label + "<", TooManyItemsError);
}

void AppendGraphLabel(const char* first, const char* last) {
  const std::string label = WithoutEnds(std::string(first, last));
  // Every graph label is held to the MPChart limit and is measured with WebTextLength, not in
  // plain bytes. That same measured length is what goes into the :L field.
  const int length = WebTextLength(label);
  if (length > WebTextLimit(NWebKeyword::MPChart))
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Maximale Länge des eingebauten WebInterfaces: 127 Bytes") + " => >" + label + "<",
        GraphLabelTooLongError);
  TopCodeString() += ":L" + LowerHex(static_cast<unsigned>(length), 2) + ":" + label;
}
