// The comic film player in the started engine: framing times, cyclic panels, the
// "next" and "close" buttons (each hears every press), subtitles, where a film's end
// leads, films with nothing to show, and the shipped first-run film drawn by the real
// frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/assets/image_file.h"
#include "engine/math/vec.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "game/quest/quest.h"
#include "game/screens/films/movie.h"
#include "game/screens/map/game_map.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/frame_step.h"
#include "tests/quest/counting_quest.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/image_maker.h"
#include "tests/support/reading_time.h"
#include "ui/switch/window_switcher.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

// One framing of a panel: the black back as its page, no camera.
std::string Frame(const std::string& t, const std::string& timeStart) {
  return "<FRAME t=\"" + t + "\" time_start=\"" + timeStart +
         "\"><ANIMATOR><MODEL type=\"sprite\" id=\"page\" texture=\"backgrounds/black\" x=\"512\" y=\"384\"/>"
         "</ANIMATOR></FRAME>";
}
std::string Window(const std::string& frames, bool cyclic = false) {
  return std::string("<WINDOW cyclic=\"") + (cyclic ? "true" : "false") + "\">" + frames + "</WINDOW>";
}
// The WINDOW elements stand at the top of "film.xml".
std::string Film(const std::string& windows) { return windows; }

// The engine started in a working folder whose "assets/" is the shipped one, but with a
// "movies/" folder the test fills with films of its own (the shipped films included).
class FilmTest : public GameStart {
 protected:
  void SetUp() override {
    const fs::path source = testing_support::SourceDir() / "assets";
    const fs::path assets = tree_.path() / "assets";
    fs::create_directories(assets / "movies");
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != "movies") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const fs::directory_entry& film : fs::directory_iterator(source / "movies"))
      fs::create_directory_symlink(film.path(), assets / "movies" / film.path().filename());
    previous_ = fs::current_path();
    fs::current_path(tree_.path());
    Start(1920, 1080);
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    GetWindowManager()->Update(0.0f);
  }
  void TearDown() override {
    SetMovieLinks({});
    GameStart::TearDown();
    SetSwitchingFlag(false);
    fs::current_path(previous_);
  }

  void WriteFilm(const std::string& folder, const std::string& film, const std::string& subtitles = "") const {
    tree_.Write("assets/" + folder + "film.xml", film);
    if (!subtitles.empty()) tree_.Write("assets/" + folder + "subtitles.xml", subtitles);
  }
  // A started, opened film over the window under it.
  static CMovie* OpenFilm(const std::string& folder) {
    auto* film = new CMovie(nullptr, folder);
    film->ShowFirstPage();
    OpenWindow(film);
    return film;
  }
  static void Run(CMovie* film, int updates, float dt) {
    for (int i = 0; i < updates; ++i) film->UpdateTree(dt);
  }
  // Updates until the current panel's change between framings has ended.
  static void SettleChange(CMovie* film) {
    for (int i = 0; i < 100 && film->CurrentPanel() && film->CurrentPanel()->IsChanging(); ++i) film->UpdateTree(0.1f);
  }
  // A checksum of the screen; the picture is left in the build folder to look at.
  static uint32_t ScreenSum(const std::string& picture) {
    std::vector<uint32_t> pixels(1024 * 768);
    GpuReadPixels(0, 0, 1024, 768, pixels.data());
    WritePngFile((testing_support::BuildDir() / picture).string(),
                 testing_support::MakeImage(1024, 768, false, [&](int x, int y) { return pixels[y * 1024 + x]; }));
    uint32_t sum = 0;
    for (uint32_t pixel : pixels) sum = sum * 31u + pixel;
    return sum;
  }

  testing_support::TempDir tree_;
  fs::path previous_;
};

TEST_F(FilmTest, AFramingChangesInTheFirstUpdateAfterItsWholeSeconds) {
  // t 2.7 counts as 2 s; a framing that starts at 0.5 s is on screen 0.5 s less.
  struct Case {
    const char* timeStart;
    int changingUpdate;  // of 0.125 s
  } cases[] = {{"0", 17}, {"0.5", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeStart);
    WriteFilm("movies/timing/", Film(Window(Frame("2.7", c.timeStart) + Frame("3", "0"))));
    CMovie* film = OpenFilm("movies/timing/");
    CMovie::CMovieView* panel = film->CurrentPanel();
    ASSERT_NE(panel, nullptr);
    Run(film, c.changingUpdate - 1, 0.125f);
    EXPECT_EQ(panel->CurrentIndex(), 0u);
    Run(film, 1, 0.125f);
    EXPECT_EQ(panel->CurrentIndex(), 1u);
    EXPECT_TRUE(panel->IsChanging());
    SettleChange(film);
    EXPECT_FALSE(panel->IsChanging());
    CloseWindow(film);
    GetWindowManager()->Update(0.0f);
  }
}

TEST_F(FilmTest, ACyclicPanelRunsUntilClosed) {
  auto* map = new CGameMap;
  OpenWindow(map);
  WriteFilm("movies/cycle/", Film(Window(Frame("1", "0") + Frame("1", "0"), true)));
  CMovie* film = OpenFilm("movies/cycle/");
  TSafePointer<TWindow*> watch(film);
  Run(film, 200, 0.25f);
  EXPECT_FALSE(film->IsEnded());
  EXPECT_FALSE(film->CurrentPanel()->IsFinished());

  film->OnButton("close");
  EXPECT_TRUE(film->IsEnded());
  EXPECT_TRUE(film->Children().empty());
  EXPECT_TRUE(map->IsActive());
  GetWindowManager()->Update(0.0f);
  EXPECT_TRUE(watch.IsNull());
}

TEST_F(FilmTest, NextSkipsFramingsAndTheLastOneFinishesThePanel) {
  WriteFilm("movies/skip/", Film(Window(Frame("9", "0") + Frame("9", "0")) + Window(Frame("9", "0"))));
  auto* map = new CGameMap;
  OpenWindow(map);
  CMovie* film = OpenFilm("movies/skip/");
  CMovie::CMovieView* first = film->CurrentPanel();

  film->OnButton("next");
  Run(film, 1, 0.01f);
  EXPECT_EQ(first->CurrentIndex(), 1u);
  SettleChange(film);

  film->OnButton("next");
  Run(film, 1, 0.01f);
  EXPECT_TRUE(first->IsFinished());
  Run(film, 1, 0.01f);
  ASSERT_EQ(film->CurrentPanel(), film->Panels()[1]);
  EXPECT_EQ(film->Children().size(), 1u);
  EXPECT_FALSE(film->IsEnded());

  film->OnButton("next");
  Run(film, 2, 0.01f);
  EXPECT_TRUE(film->IsEnded());
  EXPECT_TRUE(map->IsActive());
}

TEST_F(FilmTest, BothButtonsHearEveryPressAndRelease) {
  WriteFilm("movies/press/", Film(Window(Frame("9", "0") + Frame("9", "0"))));
  auto* map = new CGameMap;
  OpenWindow(map);
  CMovie* film = OpenFilm("movies/press/");
  const TPoint onNext(15, 15), onClose(1024 - 15, 15);
  ASSERT_TRUE(film->NextButton().HitTest(onNext));
  ASSERT_TRUE(film->CloseButton().HitTest(onClose));

  // Pressed on "close" and released on "next": "close" lets go of its press.
  film->OnMouseDown(onClose);
  EXPECT_TRUE(film->CloseButton().IsHover());
  film->OnMouseUp(onNext);
  EXPECT_FALSE(film->CloseButton().IsHover());
  EXPECT_FALSE(film->IsEnded());

  // And the other way round.
  film->OnMouseDown(onNext);
  EXPECT_TRUE(film->NextButton().IsHover());
  film->OnMouseUp(onClose);
  EXPECT_FALSE(film->NextButton().IsHover());
  Run(film, 2, 0.01f);
  EXPECT_TRUE(film->IsEnded());
}

TEST_F(FilmTest, SubtitlesPlayOnlyWhenLoadedAndNextFastForwardsThem) {
  const std::string timeline = "<MSG t1=\"0.5\" t2=\"1\" label=\"film1_line1\"/><MSG t1=\"1.2\" t2=\"\" label=\"x\"/>"
                               "<MSG t1=\"1.5\" t2=\"5\" label=\"film1_line2\"/>";
  struct Case {
    const char* load;
    bool shows;
  } cases[] = {{"true", true}, {"", false}, {"false", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    WriteFilm("movies/subs/", Film(Window(Frame("3", "0") + Frame("3", "0"))),
              std::string("<TIMELINE load=\"") + c.load + "\">" + timeline + "</TIMELINE>");
    CMovie* film = OpenFilm("movies/subs/");
    CMovie::CSubtitles& subtitles = film->Subtitles();
    ASSERT_EQ(subtitles.entries.size(), 3u);
    EXPECT_EQ(subtitles.entries[1].t2, 0.0f);  // empty counts as 0

    Run(film, 6, 0.1f);  // 0.6 s: the first line shows
    EXPECT_EQ(subtitles.Shown(), c.shows ? 1.0f : 0.0f);
    // "next" at 0.6 s of a 3 s framing runs the clock on to 3 s in small steps: the
    // first line goes, the one without end flashes, the third shows.
    film->OnButton("next");
    EXPECT_NEAR(subtitles.clock, 3.0f, 1e-3);
    EXPECT_EQ(subtitles.Shown(), c.shows ? 1.0f : 0.0f);
    EXPECT_EQ(subtitles.index, c.shows ? 2u : 0u);
    if (c.shows) {
      EXPECT_EQ(subtitles.ShownText(), Localize("film1_line2"));
    }
    CloseWindow(film);
    GetWindowManager()->Update(0.0f);
  }
}

TEST_F(FilmTest, TheEndLeadsToTheQuestTheMapOrTheWindowUnder) {
  enum Under { kMap, kOther };
  struct Case {
    const char* name;
    const char* folder = "movies/movie3/";
    const char* returnName = "";
    bool questFound = false;
    Under under = kMap;
    bool toQuest = false, mapActive = false, toMenu = false, credits = false;
  } cases[] = {
      {.name = "return name", .returnName = "harbour", .questFound = true, .toQuest = true},
      {.name = "unknown return name", .returnName = "nowhere", .mapActive = true},
      {.name = "back to the map", .mapActive = true},
      {.name = "final film", .folder = "movies/movie8/", .toMenu = true, .credits = true},
      {.name = "final film, no slash", .folder = "movies/movie8", .toMenu = true, .credits = true},
      // The way to the menu asks only that the folder contain "movie8"; the credits
      // need the final film's own folder.
      {.name = "a folder containing movie8", .folder = "movies/movie80/", .toMenu = true},
      {.name = "movie8 in another folder", .folder = "extra/movie8/", .toMenu = true},
      {.name = "another window", .under = kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetSettingsStore()->SetString("credits", "", "default");
    WriteFilm(std::string(c.folder) + (std::string(c.folder).back() == '/' ? "" : "/"),
              Film(Window(Frame("1", "0"))));
    auto* quest = new CCountingQuest;
    quest->SetName("harbour");
    TSafePointer<CCountingQuest*> questWatch(quest);
    auto* map = new CGameMap;
    TWindow* under = c.under == kMap ? map : new TWindow;
    OpenWindow(under);
    CGameMap* menuFrom = nullptr;
    SetMovieLinks({[&](const std::string& name) { return c.questFound && name == "harbour" ? quest : nullptr; },
                   [&](TWindow* window, bool finalFilm) {
                     if (window != map) return false;
                     if (finalFilm) {
                       menuFrom = map;
                     } else {
                       map->Activate();
                     }
                     return true;
                   }});

    CMovie* film = OpenFilm(c.folder);
    TSafePointer<TWindow*> watch(film);
    film->SetReturnName(c.returnName);
    EXPECT_TRUE(GetMusicPlayer()->suspended);
    film->OnButton("close");
    EXPECT_FALSE(GetMusicPlayer()->suspended);

    EXPECT_EQ(GetSwitchingFlag(), c.toQuest);
    for (int i = 0; i < 100 && GetSwitchingFlag(); ++i) GetWindowManager()->Update(0.1f);
    GetWindowManager()->Update(0.0f);
    EXPECT_TRUE(watch.IsNull());
    EXPECT_EQ(quest->EnterCount(), c.toQuest ? 1 : 0);
    EXPECT_EQ(quest->GetParent() != nullptr, c.toQuest);
    EXPECT_EQ(map->IsActive(), c.mapActive);
    EXPECT_EQ(menuFrom, c.toMenu ? map : nullptr);
    EXPECT_EQ(GetSettingsStore()->GetString("credits", "", "default"), c.credits ? "true" : "");
    if (!c.toQuest) {
      EXPECT_EQ(GetTopWindow(), under);
    }

    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
    GetWindowManager()->Update(0.0f);
    if (c.under != kMap) delete map;
    if (questWatch.IsSet() && !c.toQuest) delete quest;
    SetMovieLinks({});
  }
}

TEST_F(FilmTest, AFilmWithNothingToShowEndsAtOnce) {
  struct Case {
    const char* name;
    const char* content;  // null: no film.xml at all
    size_t panels;
  } cases[] = {
      {"no WINDOW", "<FILM/>", 0},
      {"missing file", nullptr, 0},
      {"WINDOW only inside a root element", "<FILM><WINDOW><FRAME t=\"3\" time_start=\"0\"/></WINDOW></FILM>", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = std::string("movies/empty_") + std::to_string(&c - cases) + "/";
    if (c.content) WriteFilm(folder, c.content);
    auto* map = new CGameMap;
    OpenWindow(map);
    CMovie* film = OpenFilm(folder);
    EXPECT_EQ(film->Panels().size(), c.panels);
    TSafePointer<TWindow*> watch(film);
    film->OnButton("next");
    Run(film, 2, 0.1f);
    EXPECT_TRUE(film->IsEnded());
    EXPECT_TRUE(map->IsActive());
    GetWindowManager()->Update(0.0f);
    EXPECT_TRUE(watch.IsNull());
    CloseWindow(map);
    GetWindowManager()->Update(0.0f);
  }
}

// A panel without framings shows the change animator and stays until "close".
TEST_F(FilmTest, APanelWithoutFramingsStaysUntilClose) {
  WriteFilm("movies/frameless/", "<WINDOW/>");
  auto* map = new CGameMap;
  OpenWindow(map);
  CMovie* film = OpenFilm("movies/frameless/");
  ASSERT_EQ(film->Panels().size(), 1u);
  film->OnButton("next");
  Run(film, 20, 0.1f);
  EXPECT_FALSE(film->IsEnded());
  film->OnButton("close");
  EXPECT_TRUE(film->IsEnded());
  GetWindowManager()->Update(0.0f);
  CloseWindow(map);
  GetWindowManager()->Update(0.0f);
}

TEST_F(FilmTest, TheFirstRunFilmDrawsItsFramingsAndSubtitles) {
  CMovie* film = OpenFilm("movies/movie1/");
  ASSERT_EQ(film->Panels().size(), 1u);
  EXPECT_EQ(film->Panels()[0]->FrameCount(), 8u);
  EXPECT_EQ(film->Subtitles().entries.size(), 8u);
  EXPECT_TRUE(film->Subtitles().play);

  RunEngineFrame();
  RunEngineFrame();
  const uint32_t firstFraming = ScreenSum("film_first_framing.png");
  // The page is drawn: the centre is not the black back.
  uint32_t centre = 0;
  GpuReadPixels(512, 300, 1, 1, &centre);
  EXPECT_NE(centre | 0xFF000000u, 0xFF000000u);
  // The lower bar is black.
  uint32_t bar = 0;
  GpuReadPixels(512, 740, 1, 1, &bar);
  EXPECT_EQ(bar | 0xFF000000u, 0xFF000000u);

  film->OnButton("next");
  film->UpdateTree(0.01f);
  SettleChange(film);
  RunEngineFrame();
  RunEngineFrame();
  EXPECT_NE(ScreenSum("film_second_framing.png"), firstFraming);
  EXPECT_EQ(film->CurrentPanel()->CurrentIndex(), 1u);
  // The zoomed framing leaves the bars where they were.
  for (int y : {60, 740}) {
    GpuReadPixels(512, y, 1, 1, &bar);
    EXPECT_EQ(bar | 0xFF000000u, 0xFF000000u) << y;
  }
}

// Every shipped film, framing by framing as the screen shows it: the black bands reach
// the screen's top and bottom edges, so no page shows above or below them, and the
// "next" and "close" buttons stand wholly on the upper band.
TEST_F(FilmTest, EveryFilmsBandsCoverThePagesEdgesAndHoldItsButtons) {
  const auto black = [](uint32_t pixel) { return (pixel & 0x00FFFFFFu) == 0; };
  for (const fs::directory_entry& folder : fs::directory_iterator(testing_support::SourceDir() / "assets" / "movies")) {
    const std::string name = "movies/" + folder.path().filename().string() + "/";
    SCOPED_TRACE(name);
    CMovie* film = OpenFilm(name);
    float buttonsBottom = 0.0f;
    for (const CButton<CMovie>* button : {&film->NextButton(), &film->CloseButton()})
      buttonsBottom = std::max(buttonsBottom, button->GetPos().y + button->GetSize().y);
    size_t framings = 0;
    for (const auto* panel : film->Panels()) framings += panel->FrameCount();
    ASSERT_GT(framings, 0u);
    for (size_t framing = 0; framing < framings; ++framing) {
      SCOPED_TRACE("framing " + std::to_string(framing));
      RunEngineFrame();
      RunEngineFrame();
      std::vector<uint32_t> column(768);
      for (int x : {4, 300, 512, 1019}) {
        for (int y = 0; y < 768; ++y) GpuReadPixels(x, y, 1, 1, &column[y]);
        int top = 0, bottom = 0;
        while (top < 768 && black(column[top])) ++top;
        while (bottom < 768 && black(column[767 - bottom])) ++bottom;
        EXPECT_GT(top, 0) << "the page shows at the top edge, x " << x;
        EXPECT_GT(bottom, 0) << "the page shows at the bottom edge, x " << x;
        if (x == 512) EXPECT_GE(static_cast<float>(top), buttonsBottom) << "the buttons stand out of the band";
      }
      if (framing + 1 == framings) break;  // "next" on the last one would end the film
      film->OnButton("next");
      film->UpdateTree(0.01f);
      SettleChange(film);
    }
    CloseWindow(film);
    GetWindowManager()->Update(0.0f);
  }
}

// The boxes of a comic page's panels, in page pixels: each group of touching pixels that
// differ from the page's paper colour (the colour at its top-left corner), shadow included.
std::vector<TRect> PanelsOfPage(const TImage& image, int width, int height) {
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const uint8_t* paper = at(0, 0);
  auto inked = [&](int x, int y) {
    const uint8_t* pixel = at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(pixel[c] - paper[c]) > 24) return true;
    return false;
  };
  std::vector<bool> seen(static_cast<size_t>(width) * height, false);
  std::vector<TRect> panels;
  for (int y0 = 0; y0 < height; ++y0)
    for (int x0 = 0; x0 < width; ++x0) {
      if (seen[y0 * width + x0] || !inked(x0, y0)) continue;
      TRect box(x0, y0, x0 + 1, y0 + 1);
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      seen[y0 * width + x0] = true;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        box =
            TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1));
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
          if (nx >= 0 && ny >= 0 && nx < width && ny < height && !seen[ny * width + nx] && inked(nx, ny)) {
            seen[ny * width + nx] = true;
            todo.emplace_back(nx, ny);
          }
      }
      if (box.right - box.left > 50 && box.bottom - box.top > 50) panels.push_back(box);
    }
  // A picture inside a panel that the paper's colour cuts off from its outline is no panel.
  std::vector<TRect> outermost;
  for (const TRect& box : panels)
    if (std::none_of(panels.begin(), panels.end(), [&box](const TRect& other) {
          return &other != &box && other.left <= box.left && other.top <= box.top && other.right >= box.right &&
                 other.bottom >= box.bottom;
        }))
      outermost.push_back(box);
  return outermost;
}

// A camera function's value at a moment, straight between its points (the films' cameras
// move in straight lines between two points): (x, y) or (value, 0).
std::pair<float, float> CameraAt(const std::vector<std::tuple<float, float, float>>& points, float t) {
  if (t <= std::get<0>(points.front())) return {std::get<1>(points.front()), std::get<2>(points.front())};
  for (size_t i = 1; i < points.size(); ++i) {
    const auto& [t0, x0, y0] = points[i - 1];
    const auto& [t1, x1, y1] = points[i];
    if (t <= t1) {
      const float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
      return {x0 + (x1 - x0) * k, y0 + (y1 - y0) * k};
    }
  }
  return {std::get<1>(points.back()), std::get<2>(points.back())};
}

// Every framing of every shipped film, sampled through its whole pan, zoom and turn: the
// panel it is about (the one under the camera's centre at its start) lies wholly on the
// screen between the black bands (y 96 to 672), never cut by a band or the screen's side;
// a framing centred between panels shows a whole page, each panel it shows whole. The
// first framing showed the whole page with its top row under the upper band; the diner's
// and the apron's close-ups were cut under the bands, and the pans slid their panels off
// the screen's side.
TEST(FilmPictures, EveryFramingShowsItsPanelWholeBetweenTheBandsThroughItsPan) {
  constexpr float kBandTop = 96.0f, kBandBottom = 672.0f, kTolerance = 2.0f;
  constexpr int kSamples = 8;
  const std::regex frameRe("<FRAME[^>]*>([\\s\\S]*?)</FRAME>");
  const std::regex pageRe("id=\"page\" texture=\"(\\w+)\"");
  const std::regex panRe("handle=\"camera.pos\">((?:<POINT[^>]*>)+)");
  const std::regex zoomRe("handle=\"camera.scale\">((?:<POINT[^>]*>)+)");
  const std::regex turnRe("handle=\"camera.angle\">((?:<POINT[^>]*>)+)");
  const std::regex pointRe("<POINT t=\"([-\\d.]+)\" (?:x=\"([-\\d.]+)\" y=\"([-\\d.]+)\"|val=\"([-\\d.]+)\")/>");
  const std::regex itemRe(
      "<BATCH name=\"(\\w+)\">\\s*<ITEM id=\"(\\w+)\" left=\"0\" top=\"0\" right=\"(\\d+)\" bottom=\"(\\d+)\"");
  // A camera function's points as (t, x, y) or (t, value, 0); none gives the one default.
  auto points = [&](const std::string& frame, const std::regex& function, float none) {
    std::vector<std::tuple<float, float, float>> found;
    std::smatch match;
    if (!std::regex_search(frame, match, function))
      return std::vector<std::tuple<float, float, float>>{{0.0f, none, 0.0f}};
    const std::string text = match[1];
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pointRe); it != std::sregex_iterator(); ++it)
      found.emplace_back(std::stof((*it)[1]), (*it)[2].matched ? std::stof((*it)[2]) : std::stof((*it)[4]),
                         (*it)[3].matched ? std::stof((*it)[3]) : 0.0f);
    return found;
  };
  for (const fs::directory_entry& folder : fs::directory_iterator(testing_support::SourceDir() / "assets" / "movies")) {
    SCOPED_TRACE(folder.path().filename().string());
    const std::string batch = testing_support::ReadFile(folder.path() / "batch.xml");
    std::map<std::string, std::vector<TRect>> panelsOf;  // by atlas item
    for (auto it = std::sregex_iterator(batch.begin(), batch.end(), itemRe); it != std::sregex_iterator(); ++it) {
      TImage image;
      ASSERT_TRUE(DecodeImageFile((folder.path() / ((*it)[1].str() + ".png")).string(), &image));
      panelsOf[(*it)[2]] = PanelsOfPage(image, std::stoi((*it)[3]), std::stoi((*it)[4]));
    }
    const std::string film = testing_support::ReadFile(folder.path() / "film.xml");
    int framing = 0;
    for (auto it = std::sregex_iterator(film.begin(), film.end(), frameRe); it != std::sregex_iterator();
         ++it, ++framing) {
      const std::string frame = (*it)[1];
      std::smatch page;
      if (!std::regex_search(frame, page, pageRe) || !std::regex_search(frame, panRe))
        continue;  // no page or no camera: drawn as it stands
      const auto pans = points(frame, panRe, 0.0f), zooms = points(frame, zoomRe, 1.0f),
                 turns = points(frame, turnRe, 0.0f);
      ASSERT_FALSE(pans.empty() || zooms.empty() || turns.empty());
      const std::vector<TRect>& panels = panelsOf[page[1]];
      const auto [startX, startY] = CameraAt(pans, 0.0f);
      const auto own = std::find_if(panels.begin(), panels.end(), [&, x = startX, y = startY](const TRect& panel) {
        return x >= panel.left && x < panel.right && y >= panel.top && y < panel.bottom;
      });
      const float end = std::max({std::get<0>(pans.back()), std::get<0>(zooms.back()), std::get<0>(turns.back())});
      for (int sample = 0; sample <= kSamples; ++sample) {
        const float t = end * sample / kSamples;
        const auto [x, y] = CameraAt(pans, t);
        const float scale = CameraAt(zooms, t).first, angle = CameraAt(turns, t).first;
        for (const TRect& panel : panels) {
          // The panel's drawn box: its four corners through the camera.
          float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
          for (const auto& [cx, cy] : {std::pair{panel.left, panel.top},
                                       {panel.right, panel.top},
                                       {panel.left, panel.bottom},
                                       {panel.right, panel.bottom}}) {
            TVec2 v((cx - x) * scale, (cy - y) * scale);
            RotateVec2(v, angle);
            left = std::min(left, v.x + 512), right = std::max(right, v.x + 512);
            top = std::min(top, v.y + 384), bottom = std::max(bottom, v.y + 384);
          }
          const bool held = own == panels.end() || &panel == &*own;  // must show whole
          const bool shown = bottom > kBandTop && top < kBandBottom && right > 0 && left < 1024;
          const bool cutByBand = top < kBandTop - kTolerance || bottom > kBandBottom + kTolerance;
          const bool cutBySide = left < -kTolerance || right > 1024 + kTolerance;
          if (!held || (own == panels.end() && !shown)) continue;
          if (cutByBand || cutBySide || !shown)
            ADD_FAILURE() << "framing " << framing << " at " << t << " s: the panel at (" << panel.left << ", "
                          << panel.top << ")-(" << panel.right << ", " << panel.bottom << ") of " << page[1]
                          << " is drawn at (" << left << ", " << top << ")-(" << right << ", " << bottom << "), cut by "
                          << (cutByBand ? "a band" : "the screen's side");
        }
      }
    }
    EXPECT_GT(framing, 0);
  }
}

// Every shipped film played at its own pace through the frame loop, without "next", at 60
// and 30 frames a second and at the longest step a slow screen takes (the subtitles run on
// the film's clock, while each change between framings starts a little later on a slower
// screen): each framing has one caption of its own, up by kCaptionDelay after the framing
// shows whole (its change has ended, or its panel has come) and no two framings share a
// caption; every caption stays up long enough to read and only while its own
// framing is on screen (during a change both framings are); and the band stays blank no
// longer than the one frame that passes from one caption to the next.
TEST_F(FilmTest, EachFramingOfEveryFilmHasItsOwnCaptionWhileItShows) {
  constexpr float kCaptionDelay = 0.5f;
  // Caption checks read no pixels: most frames stay undrawn.
  SetFrameDrawInterval(1000);
  for (const fs::directory_entry& folder : fs::directory_iterator(testing_support::SourceDir() / "assets" / "movies")) {
    for (const int stepMs : {16, 33, static_cast<int>(kMaxFrameMs)}) {
      SetFixedFrameStepMs(stepMs);
      const float dt = stepMs / 1000.0f;
      const std::string name = "movies/" + folder.path().filename().string() + "/";
      SCOPED_TRACE(name + " at " + std::to_string(stepMs) + " ms a frame");
      CMovie* film = OpenFilm(name);
      // The framing each caption belongs to, counted over the whole film.
      std::vector<std::string> ownCaptions;
      for (const auto& entry : film->Subtitles().entries) ownCaptions.push_back(Localize(entry.label));
      struct TFraming {
        float start = -1.0f;            // film time the framing began to show
        float settledAt = -1.0f;        // film time its change had ended
        float captionAt = -1.0f;        // film time its own caption first showed
        std::vector<std::string> seen;  // captions shown while it was on screen, settled
      };
      std::vector<TFraming> framings;
      for (const auto* panel : film->Panels()) framings.resize(framings.size() + panel->FrameCount());
      std::map<std::string, float> shownFor;  // each caption's time on screen
      std::string shown;                      // the caption on screen, empty for none
      int blankFrames = 0, longestBlank = 0;
      float clock = 0.0f;
      for (int frame = 0; frame < int(600.0f / dt); ++frame) {
        const CMovie::CMovieView* panel = film->CurrentPanel();
        // The film ends in the next update: it is closed then.
        if (panel == film->Panels().back() && panel->IsFinished()) break;
        RunEngineFrame();
        clock += dt;
        panel = film->CurrentPanel();
        if (!panel || panel->IsFinished()) continue;
        size_t index = panel->CurrentIndex();
        for (const auto* earlier : film->Panels()) {
          if (earlier == panel) break;
          index += earlier->FrameCount();
        }
        TFraming& framing = framings[index];
        if (framing.start < 0.0f) framing.start = clock - dt;
        if (framing.settledAt < 0.0f && !panel->IsChanging()) framing.settledAt = clock - dt;
        const std::string now = film->Subtitles().Shown() > 0.0f ? film->Subtitles().ShownText() : "";
        if (!now.empty() && now != shown && framing.captionAt < 0.0f) framing.captionAt = clock;
        if (!panel->IsChanging() && !now.empty() &&
            std::find(framing.seen.begin(), framing.seen.end(), now) == framing.seen.end())
          framing.seen.push_back(now);
        shown = now;
        if (now.empty()) {
          if (!shownFor.empty()) longestBlank = std::max(longestBlank, ++blankFrames);
          continue;
        }
        blankFrames = 0;
        shownFor[now] += dt;
        // On screen: the current framing, and while a change runs the one it leaves.
        const size_t own = std::find(ownCaptions.begin(), ownCaptions.end(), now) - ownCaptions.begin();
        const bool onScreen = own == index || (panel->IsChanging() && own + 1 == index);
        if (!onScreen)
          ADD_FAILURE() << "\"" << now << "\" over framing " << index << " at " << clock << " s"
                        << (panel->IsChanging() ? " (changing)" : "");
      }
      std::vector<std::string> captions;
      for (size_t index = 0; index < framings.size(); ++index) {
        const TFraming& framing = framings[index];
        SCOPED_TRACE("framing " + std::to_string(index));
        ASSERT_GE(framing.start, 0.0f) << "never shown";
        ASSERT_EQ(framing.seen.size(), 1u) << "captions over it: " << testing::PrintToString(framing.seen);
        if (framing.captionAt < 0.0f)
          ADD_FAILURE() << "no caption of its own came while it showed";
        else
          EXPECT_LE(framing.captionAt - framing.settledAt, kCaptionDelay)
              << "its caption came late; it began at " << framing.start << " s, whole at " << framing.settledAt << " s";
        EXPECT_EQ(std::count(captions.begin(), captions.end(), framing.seen[0]), 0)
            << "a caption shared with an earlier framing: " << framing.seen[0];
        captions.push_back(framing.seen[0]);
      }
      for (const std::string& caption : ownCaptions)
        EXPECT_GE(shownFor[caption] * 1000.0f, testing_support::ReadingTimeMs(caption) - stepMs)
            << "\"" << caption << "\" up too short to read";
      EXPECT_LE(longestBlank, 1) << "the band blank between captions for " << longestBlank << " frames";
      CloseWindow(film);
      GetWindowManager()->Update(0.0f);
    }
  }
  SetFixedFrameStepMs(-1);
  SetFrameDrawInterval(0);
}

}  // namespace
