// numerate-screenshots: drives the real scene on the SDL backend's offscreen driver through
// every view, as a player would, and writes one PNG per view, per language and per size.
// The clock is a fixed 60 frames a second, the seed fixed and the data directory fresh, so
// the pictures are the same from run to run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_code.h"
#include "core/operations.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_driver.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "i18n/languages.h"
#include "platform/app_paths.h"
#include "platform/backend.h"
#include "platform/command_line.h"
#include "platform/forwarding_file_system.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/players.h"
#include "platform/prefs.h"
#include "platform/rich_text.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/version.h"
#include "report/pdf_writer.h"
#include "report/report_data.h"
#include "report/report_layout.h"
#include "report/report_text.h"
#include "scene/main_scene.h"
#include "scene/views.h"
#include "services/debug_controller.h"
#include "services/rate_app_controller.h"
#include "services/service.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using namespace numerate;
namespace fs = std::filesystem;

namespace {

// The SDL backend draws and captures; the headless backend keeps the clock and takes the
// scripted clicks and keys. Drawing is switched off while the tool only waits.
class ShotBackend : public platform::Backend {
public:
    explicit ShotBackend(platform::sdl::SdlBackend& sdl) : sdl_(sdl) {}

    double Now() override { return clock.Now(); }
    void BeginFrame(platform::InputState& input) override {
        platform::InputState ignored;
        sdl_.BeginFrame(ignored);  // keeps the window's event queue drained
        clock.BeginFrame(input);
    }
    void Render(const platform::DrawList& list) override {
        if (draw) sdl_.Render(list);
    }
    bool CapturePng(const std::string& path, std::string* error) override {
        return sdl_.CapturePng(path, error);
    }
    bool LastFrameHadStandIns() const { return sdl_.LastFrameHadStandIns(); }
    // Glyphs are made ahead while the tool waits, as in the game.
    bool RendersGlyphsAhead() const override { return sdl_.RendersGlyphsAhead(); }
    // By count alone: a frame's glyphs then do not depend on how busy the machine is, and
    // neither do the frames waited for them, so two runs give the same pictures.
    bool TimesGlyphsAhead() const override { return false; }
    // At the sizes at rest only, which the pictures show: glyphs made for the views' scale
    // animations would change how many frames a picture waits for its own, and with them the
    // game's clock (a drifting expression in one of the pictures).
    bool PrepareText(const platform::TextInfo& text, float scale) override {
        return scale != 1.0f || sdl_.PrepareText(text, scale);
    }
    platform::FontMetrics* fontMetrics() override { return sdl_.fontMetrics(); }

    platform::HeadlessBackend clock;
    bool draw = true;

private:
    platform::sdl::SdlBackend& sdl_;
};

// A disk without room: every write fails as the kernel says it.
class FullDisk final : public platform::ForwardingFileSystem {
public:
    bool Write(Handle, std::string_view, std::string* error) override {
        if (error) *error = "write: No space left on device";
        return false;
    }
};

struct Size {
    int width;
    int height;
};

// One run of the scene: a fresh data directory, a fixed seed, one language and one size.
class Session {
public:
    Session(platform::sdl::SdlBackend& sdl, std::string outDir)
        : backend_(sdl),
          engine_(backend_),
          drive_(engine_, backend_.clock),
          out_(std::move(outDir)) {}

    bool Run(const i18n::LanguageInfo& language) {
        engine_.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine_.SetSceneSeed(20261222);
        engine_.LoadScene(0);
        Wait(0.1f);
        if (!i18n::Language::instance || !drill::GameController::instance) {
            std::fprintf(stderr, "numerate-screenshots: the scene did not start\n");
            return false;
        }
        // The review prompt is asked for by hand below, never by its timer.
        if (auto* service = services::Service::Instance()) service->rate_trigger_period = 1e9f;
        i18n::Language::instance->SetLanguage(language.code);
        Wait(1.5f);
        Shot("01_main_menu");

        // Before any drill the history is empty.
        OpenFromMain("Canvas/Views/MenuMain/Progress");
        OpenFromMain("Canvas/Views/Progress/OverTime");
        Shot("25_over_time_empty");
        Back();
        // The keyboard's focus ring, two steps into the main menu; Escape asks before quitting.
        drive_.Key(platform::Key::Tab);
        drive_.Key(platform::Key::Tab);
        Wait(0.1f);
        Shot("22_focus_ring");
        drive_.Click(Object("Canvas/Views/MenuMain/Title"));  // a press hides the ring
        drive_.Key(platform::Key::Escape);
        Wait(0.6f);
        Shot("23_exit_dialog");
        drive_.Key(platform::Key::Escape);
        Wait(0.6f);

        OpenFromMain("Canvas/Views/MenuMain/TimedGame");
        // One switch off, to show both states; on again before the game.
        drive_.Click(Object("Canvas/Views/MenuGame/Operations/Division"));
        Wait(0.5f);
        Shot("02_game_menu");
        drive_.Click(Object("Canvas/Views/MenuGame/Operations/Division"));
        PlayTimedGame();
        Back();

        OpenFromMain("Canvas/Views/MenuMain/Learn");
        Shot("03_learn_menu");
        PlayLearnDrill();
        Back();

        // A learn drill under a time limit: the bar under the answer drains.
        OpenFromMain("Canvas/Views/MenuMain/Learn");
        Object("Canvas/Views/MenuLearn/TimeLimit").GetComponent<platform::Slider>()->SetValue(5);
        drive_.Click(Object("Canvas/Views/MenuLearn/Start"));
        Wait(2.0f);
        Shot("20_time_limit");
        Back();

        OpenFromMain("Canvas/Views/MenuMain/Multitable");
        drive_.Click(Object("Canvas/Views/Multitable/Digits/Digit7"));
        Wait(1.0f);
        Shot("04_multiplication_table");
        Back();

        OpenFromMain("Canvas/Chrome/Footer/Languages");
        Shot("05_languages");
        Back();

        services::RateAppController::Instance()->ShowRateAppDialog();
        Wait(0.6f);
        Shot("12_rate_dialog");
        drive_.Click(Object("Canvas/Overlays/RateApp/RateAppUI/Card/Later"));
        Wait(0.3f);

        // The fluency map over a history of a few weeks, a fact's detail, the erase question,
        // and a practice drill to its results.
        SeedHistory();
        OpenFromMain("Canvas/Views/MenuMain/Progress");
        Shot("30_progress");
        drive_.Click(Object("Canvas/Views/Progress/Map/Cell7_8"));
        Wait(0.3f);
        Shot("31_progress_detail");
        // The other operations' maps: subtraction and division read by their headings.
        const std::pair<const char*, const char*> tabs[] = {
            {"Addition", "36_progress_addition"},
            {"Substraction", "37_progress_subtraction"},
            {"Division", "38_progress_division"}};
        for (const auto& [tab, shot] : tabs) {
            drive_.Click(Object(std::string("Canvas/Views/Progress/Tabs/") + tab));
            Wait(0.3f);
            Shot(shot);
        }
        drive_.Click(Object("Canvas/Views/Progress/Tabs/Multiplication"));
        drive_.Click(Object("Canvas/Views/Progress/Map/Cell7_8"));
        Wait(0.3f);
        drive_.Click(Object("Canvas/Views/Progress/Erase"));
        Wait(0.6f);
        Shot("32_erase_history_dialog");
        drive_.Click(Object("Canvas/Overlays/EraseHistoryDialog/Card/Cancel"));
        Wait(0.3f);
        drive_.Click(Object("Canvas/Views/Progress/Practise"));
        Wait(1.0f);
        Shot("33_practice");
        for (int i = 0; i < 40 && Drill().isPlaying; ++i) {
            Answer(i % 6 != 2);
            Wait(0.8f);
        }
        Wait(1.0f);
        Shot("34_practice_results");
        // The end of the results: the facts that became fluent and those that slipped.
        if (platform::RectTransform* content = Drill().resultsContent)
            if (platform::GameObject* viewport = content->gameObject().parent())
                if (auto* scroll = viewport->GetComponent<platform::ScrollView>())
                    scroll->Scroll(-40);
        Wait(0.5f);
        Shot("35_practice_results_end");
        Back();

        // The first practice of an operation: the check of what is known, and a miss that
        // waits for its right answer to be typed.
        OpenFromMain("Canvas/Views/MenuMain/Progress");
        drive_.Click(Object("Canvas/Views/Progress/Tabs/Addition"));
        drive_.Click(Object("Canvas/Views/Progress/Practise"));
        Wait(1.0f);
        Shot("39_practice_check");
        Answer(false);
        Wait(0.8f);
        Shot("40_practice_correction");
        Back();

        services::Service::Instance()->SetTesterModeActive(true);
        Wait(1.2f);  // the frame-rate counter measures over half a second
        Shot("13_tester_overlay");
        drive_.Click(Object("Canvas/Overlays/Debug/DebugCanvas/Tools"));
        Wait(0.5f);
        Shot("14_tester_tools");
        drive_.Click(Object("Canvas/Overlays/Debug/DebugCanvas/Tools"));
        services::Service::Instance()->SetTesterModeActive(false);
        Wait(0.3f);

        // A save on a full disk: the notice at the foot of the view.
        {
            FullDisk full;
            platform::ScopedFileSystem scoped(full);
            drive_.Click(Object("Canvas/Chrome/Footer/Sound"));
            Wait(0.5f);
            platform::ScopedFileSystem real(platform::FileSystem::Real());  // the picture's disk
            Shot("17_save_notice");
        }
        drive_.Click(Object("Canvas/Chrome/Footer/Sound"));
        Wait(6.0f);  // "Saved again", and gone

        // Six weeks of practice before the drills above.
        WriteFixtureHistory();
        OpenFromMain("Canvas/Views/MenuMain/Progress");
        OpenFromMain("Canvas/Views/Progress/OverTime");
        Shot("24_over_time");
        Back();
        ReportPages();

        // A family of four: who plays, a player's badge and name, and the name over their
        // progress.
        const std::string data = platform::PersistentDataPath();
        platform::Players::Update(data, "1", "Sam", 0);
        platform::Players::Add(data, "Ана", 1);
        platform::Players::Add(data, "Zoë", 2);
        platform::Players::Add(data, "小明", 3);
        scene::ForgetPlayerChoice();
        engine_.LoadScene(0);
        Wait(0.1f);
        i18n::Language::instance->SetLanguage(language.code);
        Wait(1.5f);
        Shot("26_players");
        drive_.Click(Object("Canvas/Views/Players/Player_2/Edit"));
        Wait(1.0f);
        Shot("27_player_edit");
        drive_.Click(Object("Canvas/Views/PlayerEdit/Remove"));
        Wait(0.6f);
        Shot("28_remove_player");
        drive_.Key(platform::Key::Escape);
        Wait(0.6f);
        Back();
        OpenFromMain("Canvas/Views/MenuMain/Progress");
        Shot("29_progress_player");
        drive_.Click(Object("Canvas/Views/Progress/Practise"));
        Wait(1.0f);
        Shot("41_practice_player");
        Back();
        return ok_;
    }

private:
    drill::GameController& Drill() { return *drill::GameController::instance; }

    // The printed report of the history, as the Progress view's Report button writes it.
    void ReportPages() {
        auto* recorder = engine_.scene()->FindComponent<history::HistoryRecorder>();
        if (!recorder || !recorder->store() || !report::CanWritePdf()) return;
        recorder->WaitForPending();
        std::string error;
        const auto data =
            report::ReadReport(recorder->store()->db(), history::NowMillis(), report::kDefaultDays,
                               history::FluencySeconds(), &error);
        const i18n::Language* l = i18n::Language::instance;
        const report::Strings strings =
            l ? report::Strings(l->currentLanguageUnit.name, l->Strings,
                                i18n::FontRoleForTag(l->currentLanguageUnit.name))
              : report::Strings();
        const std::string path = out_ + "/41_report.pdf";
        if (!data || !report::WritePdf(report::BuildReport(*data, strings), path, &error)) {
            std::fprintf(stderr, "numerate-screenshots: %s: %s\n", path.c_str(), error.c_str());
            ok_ = false;
        }
    }

    // Multiplication facts in every state, as a few weeks of learn drills leave them: the
    // small tables fluent, a few slipping, the large ones being learnt or new.
    void SeedHistory() {
        auto store =
            history::HistoryStore::Open(history::DatabasePath(), history::OpenMode::Game).store;
        if (!store) return;
        const history::Millis now = history::NowMillis();
        std::string error;
        // The same few weeks for every language: what an earlier language's drills added goes.
        store->Erase(&error);
        const int64_t session = store->BeginSession({core::DrillKind::LearnDrill, 4, 0},
                                                    now - 20 * 86'400'000LL, &error);
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y) {
                const int hardness = std::max(x, y) + (x * 7 + y * 3) % 4;
                const bool slipping = hardness == 7 && (x + y) % 3 == 0;
                const char* answers = hardness <= 5                ? "GGG"
                                      : hardness <= 7 && !slipping ? "GG"
                                      : slipping                   ? "GGGW"
                                      : hardness <= 10             ? "WG"
                                                                   : "";
                // The facts being learnt were missed yesterday: due again today.
                const bool recent = answers[0] == 'W';
                history::Millis at = recent ? now - 86'400'000LL : now - 3 * 86'400'000LL;
                for (const char* c = answers; *c; ++c) {
                    core::AnswerChecked a;
                    a.operationId = 3;
                    a.left = x;
                    a.right = y;
                    a.result = x * y;
                    a.correct = *c == 'G';
                    a.given = a.correct ? a.result : a.result + 1;
                    a.seconds = a.correct ? 1.5f + 0.1f * static_cast<float>(x) : 2.0f;
                    a.typed = true;
                    store->AddAnswer(session, a, at, &error);
                    at += recent ? 60'000LL : 86'400'000LL;
                }
            }
    }

    platform::GameObject& Object(std::string_view path) {
        size_t slash = path.find('/');
        std::string_view root = path.substr(0, slash);
        platform::GameObject* o = nullptr;
        for (const auto& obj : engine_.scene()->objects())
            if (!obj->parent() && obj->name() == root) {
                o = obj.get();
                break;
            }
        if (o && slash != std::string_view::npos) o = o->FindChild(path.substr(slash + 1));
        if (!o) {
            std::fprintf(stderr, "numerate-screenshots: no object at %.*s\n", int(path.size()),
                         path.data());
            std::exit(1);
        }
        return *o;
    }

    // Runs the clock without drawing, then draws two frames (the second only what changed).
    void Wait(float seconds) {
        backend_.draw = false;
        drive_.Seconds(seconds);
        backend_.draw = true;
        drive_.Frames(2);
    }

    void Shot(const std::string& name) {
        // Until every label is drawn at its own size (a frame makes only so many new glyphs
        // and draws the rest at a stand-in size meanwhile).
        for (int i = 0; i < 600 && backend_.LastFrameHadStandIns(); ++i) drive_.Frames(1);
        CheckLabels(name);
        const std::string path = out_ + "/" + name + ".png";
        std::string error;
        if (!backend_.CapturePng(path, &error)) {
            std::fprintf(stderr, "numerate-screenshots: %s: %s\n", path.c_str(), error.c_str());
            ok_ = false;
        }
    }

    static std::string PathOf(const platform::GameObject& o) {
        return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
    }
    static bool Cjk(char32_t c) { return c >= 0x2E80 && c <= 0xFFEF; }
    static bool Space(char32_t c) { return c == ' ' || c == '\n' || c == '\t'; }

    // Reports every label shown that runs out of its rectangle or breaks a word across lines,
    // as the real fonts lay it out.
    void CheckLabels(const std::string& view) {
        for (platform::Component* c : engine_.scene()->components()) {
            auto* label = dynamic_cast<platform::LabelBase*>(c);
            if (!label || label->text().empty() || !label->gameObject().activeInHierarchy())
                continue;
            const platform::TextInfo& info = label->textInfo();
            const platform::Rect r = label->rect().LocalRect();
            std::string problem;
            for (const platform::LineInfo& line : info.lineInfo)
                if (line.width > r.w + 0.5f) problem = "wider than its rectangle";
            if (info.preferredHeight > r.h + 0.5f) problem = "taller than its rectangle";
            for (size_t i = 1; i < info.lineInfo.size(); ++i) {
                const int first = info.lineInfo[i].firstCharacterIndex;
                if (first <= 0 || first >= static_cast<int>(info.characterInfo.size())) continue;
                const char32_t before =
                    info.characterInfo[static_cast<size_t>(first - 1)].codePoint;
                const char32_t after = info.characterInfo[static_cast<size_t>(first)].codePoint;
                if (!Space(before) && !Space(after) && !Cjk(before) && !Cjk(after) && before != '-')
                    problem = "breaks a word";
            }
            if (!problem.empty()) {
                std::printf("%s %s: %s \"%s\" %s\n", out_.c_str(), view.c_str(),
                            PathOf(label->gameObject()).c_str(), label->text().c_str(),
                            problem.c_str());
                ++problems;
            }
        }
    }

    // Forty practice days over the six weeks before now, each with a learn drill of all four
    // operations and most with a timed game; accuracy rises and answer times fall as the
    // weeks go by, a few short days leave gaps, and the draws come from a fixed seed.
    void WriteFixtureHistory() {
        auto* recorder = engine_.scene()->FindComponent<history::HistoryRecorder>();
        if (!recorder || !recorder->store()) {
            std::fprintf(stderr, "numerate-screenshots: no history to write the fixture into\n");
            ok_ = false;
            return;
        }
        history::HistoryStore& store = *recorder->store();
        std::mt19937 draw(20261224);
        const history::Millis now = history::NowMillis();
        const history::Millis day = 86'400'000;
        std::string error;
        for (int d = 0; d < 48; ++d) {
            if (d % 6 == 4) continue;  // a day off now and then
            const double progress = d / 47.0;
            const history::Millis at =
                now - (48 - d) * day + std::uniform_int_distribution<int>(0, 3)(draw) * 3'600'000;
            for (int kind = 0; kind < 2; ++kind) {
                core::DrillStarted started;
                started.kind = kind == 0 ? core::DrillKind::LearnDrill : core::DrillKind::TimedGame;
                started.operations = 15;
                const int64_t id = store.BeginSession(started, at + kind * 1'800'000, &error);
                if (id <= 0) break;
                history::Millis t = at + kind * 1'800'000;
                int right = 0;
                const int count = kind == 0 ? (d % 9 == 5 ? 12 : 40) : 24;
                for (int i = 0; i < count; ++i) {
                    core::AnswerChecked a;
                    a.operationId = 1 + i % core::kOperationCount;
                    a.left = 2 + i % 8;
                    a.right = 1 + i % 9;
                    a.result = core::Operation(a.operationId).apply(a.left, a.right);
                    const double skill = 0.55 + 0.35 * progress - 0.05 * (a.operationId - 1);
                    a.correct = std::uniform_real_distribution<double>(0, 1)(draw) < skill;
                    a.given = a.correct ? a.result : a.result + 1;
                    a.seconds =
                        static_cast<float>((5.5 - 3.0 * progress + 0.6 * (a.operationId - 1)) *
                                           std::uniform_real_distribution<double>(0.7, 1.3)(draw));
                    a.typed = true;
                    right += a.correct;
                    store.AddAnswer(
                        id, a, t += static_cast<history::Millis>(a.seconds * 1000) + 500, &error);
                }
                core::DrillEnded ended;
                ended.kind = started.kind;
                ended.completed = kind == 0 || d % 5 != 2;
                ended.problems = count;
                ended.rightAnswers = right;
                ended.score = right * 10 + static_cast<int>(progress * 60);
                ended.level = 1 + ended.score / 60;
                ended.markScore = kind == 0 ? 1 + right * 9 / count : 0;
                store.EndSession(id, ended, t + 1000, &error);
            }
        }
        if (!error.empty()) {
            std::fprintf(stderr, "numerate-screenshots: fixture history: %s\n", error.c_str());
            ok_ = false;
        }
    }

    void OpenFromMain(std::string_view button) {
        drive_.Click(Object(button));
        Wait(1.0f);
    }

    // Back presses until the main menu shows, leaving a drill through its quit dialog.
    void Back() {
        ui::MenuController* menus = ui::MenuController::Instance();
        for (int i = 0; i < 8 && menus->currentView != core::View::MenuMain; ++i) {
            platform::GameObject& quit = Object("Canvas/Overlays/QuitDialog");
            if (quit.activeSelf())
                drive_.Click(Object("Canvas/Overlays/QuitDialog/Card/Leave"));
            else
                drive_.Key(platform::Key::Escape);
            Wait(1.0f);
        }
    }

    // Answers the problem on screen: right, or wrong when `right` is false.
    void Answer(bool right) {
        drill::GameController& gc = Drill();
        if (gc.isInput) {
            std::string digits = std::to_string(gc.result_value);
            if (!right) digits[0] = static_cast<char>('1' + (digits[0] - '0') % 9);
            for (char c : digits)
                drive_.Key(static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) +
                                                      (c - '0')));
        } else {
            for (size_t i = 0; i < gc.options.size() && i < gc.answers.size(); ++i) {
                if ((gc.options[i] == gc.result_value) == right) {
                    drive_.Click(gc.answers[i]->gameObject());
                    break;
                }
            }
        }
    }

    void PlayTimedGame() {
        drive_.Click(Object("Canvas/Views/MenuGame/Start"));
        Wait(1.0f);
        for (int i = 0; i < 4; ++i) {
            Answer(true);
            Wait(0.6f);
        }
        Wait(1.0f);
        Shot("06_game_timed");
        // The pause hides the problem and stops the clock.
        drive_.Key(platform::Key::P);
        Wait(0.3f);
        Shot("16_paused");
        drive_.Key(platform::Key::P);
        Wait(0.3f);
        // The first back press asks whether to leave; staying goes on with the game.
        drive_.Key(platform::Key::Escape);
        Wait(0.6f);
        Shot("11_quit_dialog");
        drive_.Click(Object("Canvas/Overlays/QuitDialog/Card/Stay"));
        Wait(0.3f);
        // A wrong answer: the fact just missed shows under the next problem.
        Answer(false);
        Wait(0.4f);
        Shot("21_missed_fact");
        // Play on until the time runs out; the statistics view follows.
        for (int i = 0; i < 12 && Drill().isPlaying; ++i) {
            Answer(i % 3 != 2);
            Wait(0.6f);
        }
        backend_.draw = false;
        for (int i = 0; i < 120 * 60 && Drill().isPlaying; ++i) drive_.Frames(1);
        if (Drill().isPlaying) services::DebugController::Instance()->D_FireComplete();
        Wait(2.0f);
        Shot("09_statistics");
        // Erasing asks first.
        drive_.Click(Object("Canvas/Views/Statisctics/Erase"));
        Wait(0.6f);
        Shot("15_erase_dialog");
        drive_.Click(Object("Canvas/Overlays/EraseDialog/Card/Cancel"));
        Wait(0.3f);
    }

    void PlayLearnDrill() {
        drive_.Click(Object("Canvas/Views/MenuLearn/Start"));
        Wait(1.0f);
        bool keypadShot = false, buttonsShot = false, wrongTypedShot = false,
             wrongButtonShot = false;
        for (int i = 0; i < 60 && Drill().isPlaying; ++i) {
            // A wrong answer of each style, taken during the check's half-second pause.
            if (i >= 6 && !(Drill().isInput ? wrongTypedShot : wrongButtonShot)) {
                const bool typed = Drill().isInput;
                Answer(false);
                Wait(0.15f);
                Shot(typed ? "18_wrong_typed" : "19_wrong_button");
                (typed ? wrongTypedShot : wrongButtonShot) = true;
                Wait(0.6f);
                continue;
            }
            if (i >= 3 && !keypadShot && Drill().isInput) {
                Wait(0.5f);
                Shot("07_game_learn_keypad");
                keypadShot = true;
            }
            if (i >= 5 && !buttonsShot && !Drill().isInput) {
                Wait(0.5f);
                Shot("08_game_learn_buttons");
                buttonsShot = true;
            }
            Answer(i % 4 != 1 && i % 7 != 3);
            Wait(0.8f);  // the check shows the answer for half a second
        }
        Wait(2.5f);  // the mark's outline fills
        Shot("10_results");
    }

    ShotBackend backend_;
    platform::Engine engine_;
    platform::HeadlessDriver drive_;
    std::string out_;
    bool ok_ = true;

public:
    int problems = 0;
};

void PrintHelp() {
    std::printf(
        "Usage: numerate-screenshots OUTPUT_DIR [--lang en,ru,...] [--size 540x960,...]\n"
        "       numerate-screenshots --help | --version\n"
        "\n"
        "Writes OUTPUT_DIR/<width>x<height>/<language>/<view>.png for every view of the game,\n"
        "by default in every language at 540x960 and 1080x1920. Runs on SDL's offscreen video\n"
        "driver; no display is needed. Each option takes its value as the next argument or\n"
        "after '=' (--lang=jp).\n");
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        if (comma > start) out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> languages;
    std::vector<Size> sizes;
    const std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            std::printf("numerate-screenshots %s\n",
                        std::string(platform::ProjectVersion()).c_str());
            return 0;
        }
        if (arg == "--lang" || arg == "--size") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, "numerate-screenshots: %s needs a value (try --help)\n",
                             arg.c_str());
                return 2;
            }
            for (const std::string& v : Split(args[++i])) {
                if (arg == "--lang") {
                    languages.push_back(v);
                } else {
                    Size size{};
                    if (std::sscanf(v.c_str(), "%dx%d", &size.width, &size.height) != 2 ||
                        size.width <= 0 || size.height <= 0) {
                        std::fprintf(stderr, "numerate-screenshots: bad size '%s' (try 540x960)\n",
                                     v.c_str());
                        return 2;
                    }
                    sizes.push_back(size);
                }
            }
            continue;
        }
        if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "numerate-screenshots: unknown option '%s' (try --help)\n",
                         arg.c_str());
            return 2;
        }
        outDir = arg;
    }
    if (outDir.empty()) {
        PrintHelp();
        return 2;
    }
    if (sizes.empty()) sizes = {{540, 960}, {1080, 1920}};

    // Days and dates as a player in UTC sees them, at a fixed time: the same pictures on
    // every machine and every day.
    setenv("TZ", "UTC0", 1);
    tzset();
    history::SetClock([] { return history::Millis{1798113600000}; });  // 2026-12-24T12:00:00Z
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Log::SetEcho(false);

    bool ok = true;
    int labelProblems = 0;
    for (const Size& size : sizes) {
        std::string error;
        auto sdl = platform::sdl::SdlBackend::Create({size.width, size.height, true}, &error);
        if (!sdl) {
            std::fprintf(stderr, "numerate-screenshots: no offscreen window (%s)\n", error.c_str());
            return 1;
        }
        for (const i18n::LanguageInfo& language : i18n::Languages()) {
            if (!languages.empty() &&
                std::find(languages.begin(), languages.end(), language.tag) == languages.end())
                continue;
            const fs::path dir = fs::path(outDir) /
                                 (std::to_string(size.width) + "x" + std::to_string(size.height)) /
                                 language.tag;
            std::error_code ec;
            fs::create_directories(dir, ec);
            if (ec) {
                std::fprintf(stderr, "numerate-screenshots: cannot create %s: %s\n", dir.c_str(),
                             ec.message().c_str());
                return 1;
            }
            // A fresh data directory: no save, no preferences, as on a first start.
            std::string dataTemplate =
                (fs::temp_directory_path() / "numerate-shots-XXXXXX").string();
            if (!mkdtemp(dataTemplate.data())) {
                std::perror("numerate-screenshots: mkdtemp");
                return 1;
            }
            platform::SetPersistentDataPath(dataTemplate);
            platform::Players::EnsureLayout(dataTemplate);
            platform::SetPlayerDataPath(platform::Players::StartFolder(dataTemplate, true));
            platform::Prefs::Reload();
            {
                Session session(*sdl, dir.string());
                ok = session.Run(language) && ok;
                labelProblems += session.problems;
            }
            platform::SetPlayerDataPath("");
            platform::SetPersistentDataPath("");
            platform::Prefs::Reload();
            fs::remove_all(dataTemplate, ec);
        }
    }
    if (labelProblems > 0) std::printf("%d labels do not fit\n", labelProblems);
    return ok ? 0 : 1;
}
