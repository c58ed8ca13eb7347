#include "game/scenes/MenuScene.h"

#include "game/catalogue/Stock.h"
#include "game/core/Library.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameContent.h"
#include "platform/core/GameObject.h"

void BuildMenuScene(platform::Scene&) {
    // The catalogue lives across scene loads, so the race reads the same one; made once per run.
    if (!Library::stock) {
        platform::GameObject& stock = platform::GameObject::Create("Stock");
        stock.AddComponent<Stock>(GameContent::Catalogue());
        platform::Object::DontDestroyOnLoad(stock);
    }
    platform::GameObject::Create("MainMenu").AddComponent<MainMenu::MainMenu>();
}
