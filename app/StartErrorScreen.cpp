/*
 * Builds the failure screen from code and a table of texts held in the program. Show replaces the
 * world first, then adds a camera and a canvas and puts two labels on it, with the words chosen by
 * For; Title and Advice give out the same words without building anything. Nothing here draws or
 * waits: Show returns once the objects exist, and the launcher's frame loop keeps running until a
 * quit.
 */
#include "app/StartErrorScreen.h"

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hog {

namespace {

// Views into string literals, which last as long as the program, so rows can be handed out by
// reference.
struct Words {
    std::string_view language;
    std::string_view title;
    std::string_view advice;
};

// Kept in the program: the files that would hold them may be the damaged ones.
constexpr Words WORDS[] = {
    {"en", "The game could not start", "Part of the game is missing or damaged. Please install it again."},
    {"de", "Das Spiel konnte nicht starten",
     "Ein Teil des Spiels fehlt oder ist beschädigt. Bitte installiere es erneut."},
    {"es", "No se pudo iniciar el juego", "Falta una parte del juego o está dañada. Vuelve a instalarlo."},
    {"fr", "Le jeu n’a pas pu démarrer", "Une partie du jeu manque ou est endommagée. Veuillez le réinstaller."},
    {"it", "Impossibile avviare il gioco", "Una parte del gioco manca o è danneggiata. Installalo di nuovo."},
    {"ja", "ゲームを開始できませんでした", "ゲームの一部が見つからないか、破損しています。もう一度インストールしてください。"},
    {"ko", "게임을 시작할 수 없습니다", "게임의 일부가 없거나 손상되었습니다. 다시 설치해 주세요."},
    {"pt", "Não foi possível iniciar o jogo", "Uma parte do jogo está faltando ou danificada. Instale o jogo novamente."},
    {"ru", "Не удалось запустить игру", "Часть игры отсутствует или повреждена. Установите игру заново."},
    {"zh", "游戏无法启动", "游戏的部分内容缺失或已损坏。请重新安装。"},
};

// The match is exact, so "de" finds German while "DE" or "de-AT" falls back to the first row.
// English therefore has to stay first in the table.
const Words& For(const std::string& language) {
    for (const Words& w : WORDS) {
        if (w.language == language) return w;
    }
    return WORDS[0];
}

stage::Text* Label(stage::Object* parent, const std::string& name, std::string_view text, float size, float y) {
    stage::Object* o = stage::Object::Create(name, parent);
    auto* rect = o->AddComponent<stage::RectTransform>();
    // Both anchors sit at the parent's middle, so y counts from there: 80 and -80 set the two
    // labels 160 units apart.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({1600, 200});
    rect->SetAnchoredPosition({0, y});
    auto* label = o->AddComponent<stage::Text>();
    // Without a default font the label is still built and given its text.
    if (auto font = stage::FontLibrary::Default()) label->SetFont(font);
    label->SetFontSize(size);
    label->SetAlignment(stage::TextAlign::CENTER, stage::TextVerticalAlign::MIDDLE);
    label->SetWrap(true);
    label->SetColor(stage::Color(0.96f, 0.92f, 0.84f, 1));
    label->SetText(std::string(text));
    return label;
}

}  // namespace

std::string StartErrorScreen::Title(const std::string& language) { return std::string(For(language).title); }

std::string StartErrorScreen::Advice(const std::string& language) { return std::string(For(language).advice); }

void StartErrorScreen::Show(const std::string& language) {
    // Has to come first: done after the objects are made, the replacement would take them away
    // too.
    stage::World::ReplaceSceneNow("StartError", {});
    stage::Object* camera = stage::Object::Create("Main Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<stage::Camera>()->SetBackgroundColor(stage::Color(0.16f, 0.12f, 0.10f, 1));
    stage::Object* canvasObject = stage::Object::Create("StartErrorCanvas");
    auto* canvas = canvasObject->AddComponent<stage::Canvas>();
    canvas->SetRenderMode(stage::Canvas::RenderMode::OVERLAY);
    auto* scaler = canvasObject->AddComponent<stage::CanvasScaler>();
    scaler->SetScaleMode(stage::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    // The sizes in Label are meant for this resolution: its box, 1600 wide, leaves 160 free on
    // each side of 1920.
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1);
    const Words& words = For(language);
    Label(canvasObject, "Title", words.title, 72, 80);
    Label(canvasObject, "Advice", words.advice, 40, -80);
}

}  // namespace hog
