// The web statement language. Its matching rules, which the meaning of a line
// depends on:
// - White space is skipped before every keyword, literal and single character;
//   a keyword or literal of several characters is matched whole. Free texts,
//   names, words and numbers are read one character at a time, each after
//   skipping, so blanks inside them stay part of the text an action receives,
//   and blanks at their two ends do not. None of them is a lexeme.
// - Only keywords ignore letter case; "u08", "f16", "f32" are lower case only.
// - An ordered choice does not undo the actions of an alternative that failed.
// - A bracketed text ends at the first closing literal; brackets do not nest.
// - Inside a comment nothing is skipped.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "web/web_grammar.h"

#include <cstddef>
#include <iterator>

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_directives.hpp>

#include "diagnostics/text_helpers.h"
#include "language/spirit_parse_warnings.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace sp = boost::spirit::classic;

namespace {

// A position in the statement text that counts every step it takes, so that
// the work of a parse can be told without a clock: a parse that went over a
// piece of text again counts its steps again.
class CCountingPosition {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CCountingPosition() = default;
  CCountingPosition(const char* at, std::size_t* steps) : at_(at), steps_(steps) {}

  reference operator*() const { return *at_; }
  CCountingPosition& operator++() {
    ++at_;
    ++*steps_;
    return *this;
  }
  CCountingPosition operator++(int) {
    CCountingPosition before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CCountingPosition& other) const { return at_ == other.at_; }
  bool operator!=(const CCountingPosition& other) const { return at_ != other.at_; }

  const char* base() const { return at_; }

 private:
  const char* at_ = nullptr;
  std::size_t* steps_ = nullptr;
};

// Runs one action; the table entry is looked up at call time, so that a
// replaced entry takes effect in a grammar already built.
struct SCallAction {
  EWebAction action;
  void operator()(CCountingPosition first, CCountingPosition last) const {
    RunWebAction(action, first.base(), last.base());
  }
};

SCallAction Do(EWebAction action) { return SCallAction{action}; }

// Character classes by byte value: bytes from 0x80 up belong to none of them.
const auto Digit = sp::range_p('0', '9');
const auto Letter = sp::range_p('a', 'z') | sp::range_p('A', 'Z');
const auto LetterOrDigit = Letter | Digit;
const auto HexDigit = Digit | sp::range_p('a', 'f') | sp::range_p('A', 'F');
const auto WordCharacter = LetterOrDigit | sp::ch_p('_');

// A keyword in any letter case.
auto Keyword(const std::string& keyword) { return sp::as_lower_d[sp::str_p(keyword.c_str())]; }

}  // namespace

namespace NWebIntern {

template <typename ScannerT>
struct SWebParser::definition {
  using Rule = sp::rule<ScannerT>;

  Rule statementLine, statementList, lineComment, blockComment, elementStatement;
  // Argument pieces.
  Rule elementId, pageElementId, linkElementId, pageId, labelText, buttonText, sliderLabel, sliderUnit, lineText,
      stateLabel, timeChartLabel, iconList, shifterIconList, inputIconList, chartLabelList, stateList, designSpec,
      userPassword, graphList, pictureSpec, f16Value, f32Value, byteValue, lengthValue, name, word, outputSpec,
      timeChartSpec, timeChartGraphs, dollarText;
  // Element statements.
  Rule emptyStatement, button, pbutton, mbutton, mpbutton, shifter, pshifter, mshifter, mpshifter, slider, pslider,
      eslider, peslider, webinput, webpinput, weboutput, webpoutput, chart, pchart, mchart, mpchart, picture,
      mtimechart, link, plink, frame, dframe, none;
  // Page-level statements.
  Rule line, header, footer, page, design, mobileZoom, fastInit, user, timeChartColor, compact;

  explicit definition(const SWebParser& /*self*/) {
    namespace K = NWebKeyword;
    using sp::anychar_p;
    using sp::ch_p;
    using sp::eol_p;
    using sp::lexeme_d;
    using sp::longest_d;
    using sp::str_p;

    // "//" up to and including the first line break, or to the end of the text.
    lineComment = lexeme_d[str_p("//") >> *(anychar_p - eol_p) >> !eol_p];
    // "/*" up to and including the first "*/".
    blockComment = lexeme_d[str_p("/*") >> *(anychar_p - str_p("*/")) >> str_p("*/")];

    // A comment at the start of the text takes the whole line; anything after a
    // block comment there is left unmatched.
    statementLine = (lineComment | blockComment) | statementList;
    statementList = *(line | header | footer | page | design | mobileZoom | lineComment | blockComment | fastInit |
                      user | timeChartColor | compact | elementStatement[Do(ActPlaceWebElement)]);
    elementStatement = emptyStatement | button | shifter | none | chart | slider | mbutton | mshifter | picture |
                       link | plink | mchart | pbutton | pshifter | pchart | pslider | mpbutton | mpshifter |
                       mpchart | frame | dframe | eslider | peslider | mtimechart | webpinput | webinput | weboutput;

    // --- Argument pieces ---
    dollarText = ch_p('$') >> *(anychar_p - ch_p('$')) >> ch_p('$');
    elementId = (ch_p('(') >> *(anychar_p - ch_p(')')) >> ch_p(')'))[Do(ActAppendElementValue)];
    pageElementId = (ch_p('(') >> *(anychar_p - ch_p(')')) >> ch_p(')'))[Do(ActAppendParenValue)];
    linkElementId = (ch_p('(') >> +(anychar_p - ch_p(')')) >> ch_p(')'))[Do(ActAppendParenValue)];
    pageId = (ch_p('(') >> *(anychar_p - ch_p(')')) >> ch_p(')'))[Do(ActAppendPageNumber)];
    labelText = dollarText[Do(ActAppendLabelText)];
    buttonText = dollarText[Do(ActAppendButtonText)];
    sliderLabel = dollarText[Do(ActAppendSliderLabel)];
    sliderUnit = dollarText[Do(ActAppendSliderUnit)];
    lineText = dollarText[Do(ActAppendLineText)];
    stateLabel = dollarText[Do(ActAppendStateLabel)];
    timeChartLabel = dollarText[Do(ActAppendTimeChartLabel)];
    iconList = (ch_p('[') >> +(anychar_p - ch_p(']')) >> ch_p(']'))[Do(ActAppendIconList)];
    shifterIconList = (ch_p('[') >> +(anychar_p - ch_p(']')) >> ch_p(']'))[Do(ActAppendShifterIcons)];
    inputIconList = (ch_p('[') >> +(anychar_p - ch_p(']')) >> ch_p(']'))[Do(ActAppendInputIcon)];
    chartLabelList = (ch_p('[') >> +(anychar_p - ch_p(']')) >> ch_p(']'))[Do(ActAppendChartLabels)];
    stateList = (ch_p('[') >> stateLabel >> *(ch_p(',') >> stateLabel) >> ch_p(']'))[Do(ActInsertItemCount)];
    designSpec = (ch_p('$') >> +(anychar_p - ch_p('$')) >> ch_p('$'))[Do(ActAppendDesign)] >>
                 !(str_p("[$") >> (+(anychar_p - str_p("$]")))[Do(ActAppendLongText)] >> str_p("$]"));
    userPassword = (ch_p('[') >> +LetterOrDigit >> ch_p(']'))[Do(ActAppendUserPassword)];
    graphList = dollarText[Do(ActAppendGraphLabel)] >> ch_p(',') >>
                (+(anychar_p - (ch_p(')') | ch_p(','))))[Do(ActAppendGraphType)] >>
                *(ch_p(',') >> dollarText[Do(ActAppendGraphLabel)] >> ch_p(',') >>
                  (+(anychar_p - (ch_p(')') | ch_p(','))))[Do(ActAppendGraphType)]);
    pictureSpec = dollarText[Do(ActAppendGraphLabel)] >> ch_p(',') >> ch_p('$') >>
                  (+(anychar_p - ch_p('$')))[Do(ActAppendLongText)] >> ch_p('$');
    name = Letter >> *WordCharacter;
    word = *WordCharacter;
    f16Value = (!ch_p('-') >> +Digit >> !ch_p('.') >> *Digit)[Do(ActAppendF16Value)] >> !str_p("f16") |
               name[Do(ActAppendF16Value)];
    f32Value = (!ch_p('-') >> +Digit >> !ch_p('.') >> *Digit)[Do(ActAppendF32Value)] >> !str_p("f32") |
               name[Do(ActAppendF32Value)];
    byteValue = (+Digit >> !str_p("u08"))[Do(ActAppendByteValue)] | name[Do(ActAppendByteValue)];
    lengthValue = (+Digit)[Do(ActAppendLengthValue)] | name[Do(ActAppendLengthValue)];
    outputSpec = ch_p('[') >> word[Do(ActApplyOutputSize)] >> ch_p(',') >> word[Do(ActAppendIconModeCode)] >>
                 ch_p(']');
    timeChartSpec = ch_p('[') >> word[Do(ActApplyTimeChartSize)] >> ch_p(',') >> word[Do(ActAppendScaleCode)] >>
                    ch_p(',') >> lengthValue >> ch_p(',') >> f16Value >> ch_p(',') >> f16Value >> ch_p(',') >>
                    f16Value >> ch_p(',') >> f16Value >> ch_p(']');
    timeChartGraphs = ch_p('(') >> timeChartLabel >> ch_p(',') >> word[Do(ActAppendAxisSideCode)] >> ch_p(',') >>
                      byteValue >>
                      *(ch_p(',') >> timeChartLabel >> ch_p(',') >> word[Do(ActAppendAxisSideCode)] >> ch_p(',') >>
                        byteValue) >>
                      ch_p(')');

    // --- Element statements ---
    emptyStatement = Keyword(K::Empty)[Do(ActNoteKeywordEnd)];
    button = Keyword(K::Button)[Do(ActEmitButton)] >> elementId >> longest_d[(iconList >> labelText) | buttonText];
    pbutton = Keyword(K::PButton)[Do(ActEmitPButton)] >> pageElementId >> iconList >> labelText;
    mbutton = Keyword(K::MButton)[Do(ActEmitMButton)] >> elementId >> stateList >> iconList >> labelText;
    mpbutton = Keyword(K::MPButton)[Do(ActEmitMPButton)] >> pageElementId >> stateList >> iconList >> labelText;
    shifter = Keyword(K::Shifter)[Do(ActEmitShifter)] >> elementId >> shifterIconList >> labelText;
    pshifter = Keyword(K::PShifter)[Do(ActEmitPShifter)] >> pageElementId >> shifterIconList >> labelText;
    mshifter = Keyword(K::MShifter)[Do(ActEmitMShifter)] >> elementId >> stateList >> shifterIconList >> labelText;
    mpshifter =
        Keyword(K::MPShifter)[Do(ActEmitMPShifter)] >> pageElementId >> stateList >> shifterIconList >> labelText;
    slider = Keyword(K::Slider)[Do(ActEmitSlider)] >> elementId >> iconList >> sliderLabel >> !sliderUnit;
    pslider = Keyword(K::PSlider)[Do(ActEmitPSlider)] >> pageElementId >> iconList >> sliderLabel >> !sliderUnit;
    eslider = Keyword(K::ESlider)[Do(ActEmitESlider)] >> pageElementId >> iconList >> ch_p('(') >> f32Value >>
              ch_p(',') >> f16Value >> ch_p(',') >> f32Value >> ch_p(')') >> sliderLabel >> sliderUnit;
    peslider = Keyword(K::PESlider)[Do(ActEmitPESlider)] >> pageElementId >> iconList >> ch_p('(') >> f32Value >>
               ch_p(',') >> f32Value >> ch_p(',') >> f32Value >> ch_p(')') >> sliderLabel >> sliderUnit;
    webinput = Keyword(K::WebInput)[Do(ActEmitWebInput)] >> elementId >> inputIconList >> labelText;
    webpinput = Keyword(K::WebPInput)[Do(ActEmitWebPInput)] >> pageElementId >> inputIconList >> labelText;
    weboutput = Keyword(K::WebOutput)[Do(ActEmitWeboutput)] >> elementId >> outputSpec;
    // Prepared in the shape of weboutput, but the language does not offer it:
    // it is no alternative of the element statements.
    webpoutput = Keyword(K::WebPOutput)[Do(ActEmitWeboutput)] >> pageElementId >> outputSpec;
    chart = Keyword(K::Chart)[Do(ActEmitChart)] >> elementId >> chartLabelList;
    pchart = Keyword(K::PChart)[Do(ActEmitPChart)] >> pageElementId >> chartLabelList;
    mchart = Keyword(K::MChart)[Do(ActEmitMchart)] >> elementId >> ChartPlacement(ActApplyMchartSize) >> ch_p('(') >>
             graphList >> ch_p(')');
    mpchart = Keyword(K::MPChart)[Do(ActEmitPictureChart)] >> pageElementId >> ChartPlacement(ActApplyMchartSize) >>
              ch_p('(') >> graphList >> ch_p(')');
    picture = Keyword(K::Picture)[Do(ActEmitPictureChart)] >> elementId >> ChartPlacement(ActApplyPictureSize) >>
              ch_p('(') >> pictureSpec >> ch_p(')');
    mtimechart = Keyword(K::MTimeChart)[Do(ActEmitMtimechart)] >> elementId >> timeChartSpec >> timeChartGraphs;
    link = Keyword(K::Link)[Do(ActEmitLink)] >> linkElementId >> iconList >> str_p("[$") >>
           (+(anychar_p - str_p("$]")))[Do(ActAppendLongText)] >> str_p("$]") >> labelText;
    plink = Keyword(K::PLink)[Do(ActEmitPLink)] >> linkElementId >> iconList >>
            (ch_p('[') >> +(anychar_p - (ch_p('$') | ch_p(']'))) >> ch_p(']'))[Do(ActAppendLinkPage)] >> labelText;
    frame = Keyword(K::Frame)[Do(ActEmitFrame)] >> str_p("[$") >> (+(anychar_p - str_p("$]")))[Do(ActAppendLongText)] >>
            str_p("$]");
    dframe = Keyword(K::DFrame)[Do(ActEmitDFrame)] >> str_p("[$") >>
             (+(anychar_p - str_p("$]")))[Do(ActAppendLongText)] >> str_p("$]");
    none = Keyword(K::None)[Do(ActEmitNone)];

    // --- Page-level statements ---
    line = Keyword(K::Line)[Do(ActEmitLine)] >> (!lineText)[Do(ActStoreLineRecord)];
    header = Keyword(K::Header)[Do(ActEmitHeader)] >> pageElementId >>
             !(ch_p('$') >> (+(anychar_p - ch_p('$')))[Do(ActAppendLongText)] >> ch_p('$'));
    footer = Keyword(K::Footer)[Do(ActEmitFooter)] >> pageElementId >>
             !(ch_p('$') >> (+(anychar_p - ch_p('$')))[Do(ActAppendLongText)] >> ch_p('$'));
    page = Keyword(K::Page)[Do(ActEmitPage)] >> pageId >>
           (str_p("[$") >> *(anychar_p - ch_p('$')) >> ch_p('$'))[Do(ActEmitPageGroup)] >> ch_p(',') >>
           (ch_p('$') >> *(anychar_p - str_p("$]")) >> str_p("$]"))[Do(ActEmitPageName)];
    design = Keyword(K::Design)[Do(ActEmitDesign)] >> designSpec;
    mobileZoom = Keyword(K::MobileZoom) >> (ch_p('(') >> +Digit >> ch_p(')'))[Do(ActPushMobileZoom)];
    fastInit = Keyword(K::FastInit)[Do(ActNoteKeywordEnd)];
    user = Keyword(K::User) >> (ch_p('$') >> +LetterOrDigit >> ch_p('$'))[Do(ActEmitUser)] >> !userPassword;
    timeChartColor = Keyword(K::TimeChartColor)[Do(ActEmitTimeChartColour)] >> (+Digit)[Do(ActAppendColourGraph)] >>
                     ch_p('#') >> (*HexDigit)[Do(ActCheckColourCode)];
    compact = Keyword(K::Compact) >> (ch_p('(') >> +LetterOrDigit >> ch_p(')'))[Do(ActSetCompactMode)];
  }

  // "[" size "," position "]": the size goes to the statement's size action.
  static auto ChartPlacement(EWebAction sizeAction) {
    using sp::anychar_p;
    using sp::ch_p;
    return ch_p('[') >> (+(anychar_p - ch_p(',')))[Do(sizeAction)] >> ch_p(',') >>
           (+(anychar_p - ch_p(']')))[Do(ActAppendGraphPosition)] >> ch_p(']');
  }

  // The start hook: every line starts from the per-line reset of the compile state.
  const Rule& start() const {
    ResetWebLineState();
    return statementLine;
  }
};

}  // namespace NWebIntern

VANTO_BEGIN_SPIRIT_PARSE

SWebParseResult ParseWebStatement(const NWebIntern::SWebParser& parser, const char* first, const char* last) {
  std::size_t steps = 0;
  const sp::parse_info<CCountingPosition> info =
      sp::parse(CCountingPosition(first, &steps), CCountingPosition(last, &steps), parser, sp::space_p);
  // White space after the last statement counts as matched.
  const char* stop = info.stop.base();
  while (stop != last && IsWhiteSpace(*stop)) ++stop;
  SWebParseResult result;
  result.hit = info.hit;
  result.full = info.hit && stop == last;
  result.stop = static_cast<std::size_t>(stop - first);
  result.steps = steps;
  return result;
}

VANTO_END_SPIRIT_PARSE
