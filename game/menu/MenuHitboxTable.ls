// The menu's click areas as they stand before any state or layout moves them (name, centre x and y,
// width, height, "circle" or "square"), the menu sound a click on an area plays first, and the areas
// each window switches on and off.
package pondwick.core {
  public class MenuHitboxTable {
    public static const AREAS:Array = [
      ["star", 1860, 50, 140, 120, "square"],
      ["clue", 70, 60, 140, 120, "circle"],
      ["achZisk", 1740, 60, 120, 120, "square"],
      ["back", 1860, 50, 140, 120, "square"],
      ["load", 590, 60, 150, 120, "circle"],
      ["about", 770, 60, 150, 120, "circle"],
      ["buy", 950, 60, 150, 120, "circle"],
      ["ach", 1130, 60, 150, 120, "circle"],
      ["minmax", 1310, 60, 140, 120, "circle"],
      ["close", 1490, 60, 140, 120, "circle"],
      ["gpSignIn", 1490, 60, 140, 120, "circle"],
      ["gpAch", 1490, 60, 140, 120, "circle"],
      ["thanks", 1530, 750, 300, 350, "square"],
      ["exit", 1110, 350, 250, 250, "circle"],
      ["exit_back", 800, 400, 250, 250, "circle"],
      ["load_prev", 150, 470, 300, 400, "square"],
      ["load_next", 1780, 470, 300, 400, "square"],
      ["loadok", 1050, 420, 200, 200, "square"],
      ["cancel", 850, 420, 200, 200, "square"],
      ["load_level", 960, 420, 1100, 640, "square"],
      ["marrowbyShare", 1860, 1030, 140, 120, "square"],
      ["loginTLK", 640, 800, 300, 300, "square"],
      ["loginZib", 1280, 800, 300, 300, "square"],
      ["loginGuest", 1560, 800, 300, 300, "square"],
      ["marrowby_service_logout", 1400, 850, 250, 250, "square"],
      ["marrowby_service_login", 960, 540, 600, 300, "square"],
      ["marrowby_service_profile", 650, 550, 300, 500, "square"],
      ["marrowby_service_account", 1150, 550, 400, 240, "square"],
      ["tolketteTimeline", 1820, 540, 200, 80, "square"],
      ["tolketteFriends", 1820, 540, 200, 80, "square"],
      ["zibZone", 1820, 540, 280, 80, "square"],
      ["marrowbySession", 1850, 540, 200, 80, "square"]];

    // What a click on an area does: the menu operation it calls by name, and the menu sound played first
    // ("" for none). "load_s" stands for every level tile.
    public static const CLICKS:Object = {
      star: ["", "openCloseMenu", 1],
      back: ["", "openCloseMenu", 1],
      achZisk: ["", "openCloseMenu", 5],
      clue: ["", "displayClue"],
      minmax: ["00menu_zmenseni_zvetseni_okna", "toggleFullscreen"],
      load: ["00menu_horni_vlevo1", "displayLoadMenu"],
      load_s: ["", "displayLoadMenuSelection"],
      load_next: ["", "displayLoadMenuNext"],
      load_prev: ["", "displayLoadMenuPrev"],
      load_level: ["00menu_potvdime_level", "displayLoadLevelConfirmation"],
      cancel: ["00menu_potvdime_zamitneme_level_podruhe", "levelConfirmationCancel"],
      loadok: ["00menu_potvdime_zamitneme_level_podruhe", "levelConfirmationOk"],
      about: ["00menu_horni_vlevo2", "displayAboutMenu"],
      thanks: ["00menu_horni_vlevo2", "displayThanksMenu"],
      ach: ["00menu_horni_vlevo5", "displayAchievementMenu"],
      close: ["00menu_horni_vlevo4", "displayExitMenu"],
      exit: ["00menu_vypneme_hru", "exitApp"],
      exit_back: ["00menu_potvdime_zamitneme_level_podruhe", "exitBack"],
      gpAch: ["", "gpShowAchievements"],
      gpSignIn: ["", "gpLoginLogout"],
      buy: ["00menu_horni_vlevo3", "displayMarrowbyServiceMenu"],
      marrowbyShare: ["", "marrowbyShare"],
      tolketteTimeline: ["", "marrowbyShareTolketteTimeline"],
      tolketteFriends: ["", "marrowbyShareTolketteFriends"],
      zibZone: ["", "marrowbyShareZibZone"],
      marrowbySession: ["", "marrowbyShareZibFriends"],
      loginZib: ["", "marrowbyLoginZib"],
      loginTLK: ["", "marrowbyLoginTLK"],
      loginGuest: ["", "marrowbyLoginGuest"],
      marrowby_service_login: ["", "initState", 6, false, false, true],
      marrowby_service_logout: ["", "marrowbyLogout"],
      marrowby_service_profile: ["", "marrowbyProfile"],
      marrowby_service_account: ["", "marrowbyAccount"]};

    // The areas of each window; the service window's are handled by the menu itself.
    public static const WINDOW_AREAS:Object = {
      okno_load: ["load_prev", "load_next", "load_level"],
      okno_about: ["thanks"],
      okno_close: ["exit", "exit_back"],
      okno_ach: []};

    // The bar's areas each state switches off (besides those it names itself).
    public static const BAR:Array = ["back", "close", "load", "about", "ach", "minmax"];
    public static const SIGN_IN:Array = ["loginTLK", "loginZib", "loginGuest"];
  }
}
