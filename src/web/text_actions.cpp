// Text arguments of web statements: labels, units, line and long texts, the
// design name and the user password. Each appends one field to the record on top
// of the code stack; a text too long for the controller ends the run with error 52.
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

// Shown in place of a password in messages.
const char* const MaskedPassword = "****";

const char* const LabelTooLong = "Maximale Länge des eingebauten WebInterfaces: 127 Bytes";

enum EFieldForm { ShortField, CountedField, LongField };

// How one action of the text family measures, limits and writes its text.
struct STextRule {
  const std::string& kind;  // the text kind in WebTextLimits
  bool measureWithDollars;  // measure (and quote) the text with its dollar signs
  int margin;               // added to the measured length
  EFieldForm form;
  const char* message;      // message of error 52
};

void CheckTextLength(const std::string& measured, int margin, const std::string& kind, const char* message) {
  if (WebTextLength(measured) + margin > WebTextLimit(kind))
    ApplicationError(WebTextTooLongError, TranslateWeb(message) + " :>" + measured + "<");
}

void AppendField(EFieldForm form, const std::string& text) {
  std::string& top = TopCodeString();
  switch (form) {
    case ShortField:
      top += ":" + text;
      break;
    case CountedField:
      top += ":L" + LowerHex(WebTextLength(text), 2) + ":" + text;
      break;
    case LongField:
      top += ":LL" + LowerHex(WebTextLength(text), 4) + ":" + text;
      break;
  }
}

// The steps the text family shares; stripped receives the text between the dollar signs.
void AppendDollarText(const char* first, const char* last, const STextRule& rule, std::string& stripped) {
  const std::string matched(first, last);
  stripped = WithoutEnds(matched);
  CheckTextLength(rule.measureWithDollars ? matched : stripped, rule.margin, rule.kind, rule.message);
}

void AppendDollarField(const char* first, const char* last, const STextRule& rule) {
  std::string stripped;
  AppendDollarText(first, last, rule, stripped);
  AppendField(rule.form, stripped);
}

}  // namespace

void AppendButtonText(const char* first, const char* last) {
  AppendDollarField(first, last, {NWebKeyword::Label, true, 2, ShortField, LabelTooLong});
}

void AppendLabelText(const char* first, const char* last) {
  std::string stripped;
  AppendDollarText(first, last, {NWebKeyword::Label, false, 0, ShortField, LabelTooLong}, stripped);
  if (stripped.empty()) throw NMeldungen::CSyntaxError(TranslateWeb("Beschriftungstext fehlt"), MissingLabelError);
  AppendField(ShortField, stripped);
}

void AppendSliderLabel(const char* first, const char* last) {
  AppendDollarField(first, last, {NWebKeyword::Label, false, 0, CountedField, LabelTooLong});
}

void AppendStateLabel(const char* first, const char* last) {
  AppendDollarField(first, last,
                    {NWebKeyword::Label, false, 0, CountedField, "Maximale Länge der Beschriftung: 127 Bytes"});
  ++WebState.run.itemIndexCounter;
}

void AppendTimeChartLabel(const char* first, const char* last) {
  AppendDollarField(first, last,
                    {NWebKeyword::TimeChartLabel, false, 0, CountedField, "Maximale Länge der Beschriftung: 31 Bytes"});
}

void AppendSliderUnit(const char* first, const char* last) {
  AppendDollarField(first, last,
                    {NWebKeyword::SliderLabel, false, 0, CountedField, "Maximale Länge der Slidereinheit: 3 Bytes"});
}

void AppendLineText(const char* first, const char* last) {
  // The limit is 255 bytes, whatever the message says.
  AppendDollarField(first, last, {NWebKeyword::LabelLine, true, 0, ShortField, LabelTooLong});
}

void AppendLongText(const char* first, const char* last) {
  std::string text(first, last);
  // A target written with doubled dollar signs, [$$x$$], arrives as $x$.
  if (text.size() >= 2 && text.front() == '$' && text.back() == '$') text = WithoutEnds(text);
  CheckTextLength(text, 0, NWebKeyword::Http, "Maximale Länge des eingebauten WebInterfaces: 2048 Bytes");
  AppendField(LongField, text);
}

void AppendUserPassword(const char* first, const char* last) {
  const std::string password = WithoutEnds(std::string(first, last));
  std::map<std::string, std::string>& passwords = WebState.run.userPasswords;
  const std::string& user = WebState.run.currentUser;
  const auto stored = passwords.find(user);
  if (stored != passwords.end()) {
    // The user record already carries the stored password.
    if (stored->second == password) return;
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Passwort nicht konstant:") + " => >" + user + "-[" + MaskedPassword + "]<",
        PasswordChangedError);
  }
  TopCodeString() += ":" + password;
  passwords[user] = password;
}

void AppendDesign(const char* first, const char* last) {
  const std::string name = ToLowerAscii(WithoutEnds(std::string(first, last)));
  const std::map<std::string, std::string>& designs = DesignCodes();
  const auto design = designs.find(name);
  if (design == designs.end())
    throw NMeldungen::CSyntaxError(TranslateWeb("Das Design ist nicht vorhanden:") + " => >" + name + "<",
                                   DesignUnknownError);
  TopCodeString() += design->second;
}
