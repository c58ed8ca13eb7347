// GameTour: a player made of code for long runs of the real game (`zarn --tour`). It plays race after race
// through the menus as a person with a gamepad would: it looks at the window the menu navigator is on, moves
// the selection there with the d-pad and presses South to act or East to go back, and the bot drives the
// races. It never calls a window's actions or changes the game's state itself: everything it does goes in as
// the pad's presses, through the same navigator, windows and stores as a player's.
//
// What it does, in turn: campaign, every section (A, B, C and the full route) of every unlocked map, downhill
// and uphill by turns; on the result menu by turns the next section, the way back to the menu, Restart and
// the way back again (every second way back goes on to the main window); every third race a settings change (the speed unit) from the
// main window's options; after the races asked for, the main window's Quit.
//
// One line on standard error per moment of interest, so that a watcher knows what the game has shown:
//   tour: race 0:down:A started          the race scene is up (countdown, then the bot drives)
//   tour: race 0:down:A restarted        the result menu's Restart was pressed
//   tour: summary shown 0:down:A time 01:00.66 score 60660 record 60660 medals 4 exp 1450 ghost 60660
//                                        the summary is up; record, medals (how many), the experience and
//                                        the own ghost's score are what the game holds now
//   tour: awards playing / tour: awards done   the account window's award animation
//   tour: result menu (next|restart|menu)      the result menu and the way chosen
//   tour: settings changing MeasureUnit 1      the press that changes an option is about to be made
//   tour: settings changed MeasureUnit 1       an option's new value (its stored number)
//   tour: lap 1 done                     every open section the tour chooses has been finished (again)
//   tour: quit                           the main window's Quit was pressed (the quit sequence follows)
#pragma once

#include <string>

namespace platform {
class GameObject;
}

class GameTour {
public:
    struct Options {
        /// Races to finish before quitting through the main window; 0 runs until the program is stopped.
        int races = 0;
        /// Each time the menu scene comes up, a "stats at menu:" line (App::StatsLine): the same screen
        /// every time, so its GL objects and open files must not change from one to the next.
        bool statsAtMenu = false;
        /// The sections the tour chooses in the menu, by letter (A, B, C, F for the full route); the result
        /// menu's next section is the game's own choice and may be another.
        std::string sections = "ABCF";
    };

    /// Makes the bot drive every race and arms the tour; Pilot() then does the rest, a frame at a time.
    static void Install(const Options& options);
    /// The application's input pilot (AppConfig::inputPilot): reads what is on screen and presses or
    /// releases the pad's buttons for this frame.
    static void Pilot();
};
