// PrefsContainer: typed accessors of the framework's saved progress in the preference store. Every
// read goes to the store (nothing is cached); bools are stored as the ints 1 and 0, and read true
// only when the stored int is exactly 1.
#pragma once

namespace Core {

class PrefsContainer {
public:
    PrefsContainer() = delete;

    /// Zero-based index of the level the player is on ("Level", default 0).
    [[nodiscard]] static int Level();
    /// Saves the level reached; a change is written to the file at once (Prefs::Save).
    static void SetLevel(int value);
    /// The player's money ("Money", default 0).
    [[nodiscard]] static int Money();
    static void SetMoney(int value);
    /// The hint leading to the sell house has been given ("IsTutorialSell", default false).
    [[nodiscard]] static bool IsTutorialSell();
    static void SetIsTutorialSell(bool value);
    /// The hint leading to the upgrade house has been given ("IsTutorialUpgrade", default false).
    [[nodiscard]] static bool IsTutorialUpgrade();
    static void SetIsTutorialUpgrade(bool value);
};

}  // namespace Core
