// The names of the menu's pictures: those cut from the menu atlas (buttons, windows, overlays, the
// credit lines of both languages), the parts of the seven achievement animations and the further
// pictures of the achievement atlas, and the texture each achievement-atlas name is drawn from.
// game/packs/make_menu.py reads these tables to lay the placeholder atlases out, so a name added
// here gets its region there.
package pondwick.core {
  public class MenuPictures {
    // The menu atlas, in the order the pictures are made; each starts hidden.
    public static const MENU:Array = [
      "star_up", "star_over", "clue_up", "clue_over", "about_up", "about_over", "back_up", "back_over",
      "close_up", "close_over", "load_up", "load_over", "ach_up", "ach_over", "max_up", "max_over",
      "min_up", "min_over", "load_next_up", "load_prev_up", "load_next_over", "load_prev_over",
      "load_confirm", "okno_about", "okno_thanks", "okno_close", "okno_ach", "menu_pozadi", "stmivacka",
      "pw_load", "nesahat", "hodiny", "klavesnice", "kurvitko", "aboutFernmoss", "logoPondwick",
      "logoPondwick_ch", "marrowbyShare"];

    // The credit lines of the about window; language 2 appends "_ch" to each.
    public static const CREDITS:Array = ["tDesign", "tSound", "tPro", "tBoss", "tTech", "tAssi", "tThanks"];

    // The parts of an achievement animation, made once for each of the seven.
    public static const ACHIEVEMENT_PARTS:Array = [
      "cba", "aba", "bba", "ccba", "dba", "eba", "fba", "gba", "hba", "iba", "jba", "lba", "cbb", "abb",
      "bbb", "ccbb", "dbb", "ebb", "fbb", "gbb", "hbb", "ibb", "jbb", "lbb", "cbc", "cbd", "cbi", "abi",
      "ccbi", "cbj", "abj", "ccbj", "cc", "ac", "bc", "ccc", "dc", "ec", "fc", "gc", "cna", "ana", "bna",
      "ccna", "dna", "ena", "fna", "gna", "hna", "ina", "jna", "lna", "cnb", "anb", "bnb", "ccnb", "dnb",
      "enb", "fnb", "gnb", "hnb", "inb", "jnb", "lnb", "cnd", "cndr", "cne", "cner", "cnj", "anj", "bnj",
      "ccnj", "dnj", "enj", "fnj", "gnj", "hnj", "cnk", "ank", "ccnk", "cnl", "anl", "bnl", "ccnl", "dnl",
      "enl", "fnl", "gnl", "hnl", "col", "cor", "aol", "aor", "bol", "bor", "ccol", "ccor", "dol", "dor",
      "eol", "eor", "fol", "ffor", "gol", "gor", "hol", "hor", "iol", "ior", "jol", "jor", "lol", "lor",
      "cp", "cp2", "cps", "aps", "bps", "ccps", "dcps", "ecps", "fps", "gps", "hps", "ips", "jps", "lps",
      "cps2", "aps2", "bps2", "zps2", "dps2", "eps2", "fps2", "gps2", "hps2", "ips2", "cps3", "cps3z",
      "bps3z", "cpu", "apu", "cpu2", "apu2", "bpu2", "zpu2", "dpu2", "epu2", "cpvz", "cpz1", "cra", "ara",
      "bra", "ccra", "dra", "era", "fra", "frar", "gra", "grar", "hra", "ira", "jra", "lra", "crb", "arb",
      "brb", "ccrb", "drb", "erb", "frb", "grb", "hrb", "irb", "jrb", "lrb", "cre", "crer", "crf", "arf",
      "brf", "ccrf", "drf", "erf", "irf", "cri", "crir", "ari", "bri", "ccri", "dri", "crl5", "arl5",
      "irl5", "crm9", "crma", "cs", "cs1r", "bs", "ccs", "ds", "es", "ls", "ct", "at", "bt", "cct", "dt",
      "et", "ft", "ggt", "ht", "it", "jt", "llt", "ct2", "at2", "bt2", "cct2", "dt2", "et2", "ft2", "gt2",
      "ht2"];

    // The further pictures of the achievement atlas, in the order they are made.
    public static const ACHIEVEMENT_PICTURES:Array = [
      "aT1", "aT2", "ach1", "ach2", "ach3", "ach4", "ach5", "ach6", "ach7", "achc1", "achc2", "achc3",
      "achc4", "achc5", "achc6", "achc7", "rh1", "rh2", "rh3", "rh4", "rv1", "rv2", "rr1", "rr2", "rr3",
      "rr4", "black1", "black2", "gpSignIn_up", "gpSignIn_over", "gpAch", "gp", "marrowbyLogo",
      "marrowbyHealth", "fernmossSplash", "tesslyLogo", "loginPondwick", "loginTLK", "loginZib",
      "loginGuest", "okno_marrowby_service", "marrowbyLogout", "marrowbyGameProfile",
      "marrowbyZibinterestTribe", "marrowbyTLKaccount", "tolketteTimeline", "tolketteFriends", "zibZone",
      "marrowbySession", "marrowbyLoginFails", "marrowbyLoginSuccess", "marrowbyLoginIn",
      "marrowbyLoginExpired", "marrowbyLoginCancel", "marrowbyShareSuccess", "marrowbyShareFail",
      "marrowbyShareZibinst", "marrowbyShareTLKinst", "marrowbyQR_Zib", "marrowbyQR_tolkette"];

    // Achievement-atlas names drawn from their own texture.
    public static const OWN_TEXTURE:Array = [
      "gpSignIn_up", "gpSignIn_over", "gpAch", "marrowbyShareSuccess", "marrowbyShareFail",
      "marrowbyShareZibinst", "marrowbyShareTLKinst", "marrowbyLoginIn", "marrowbyLoginExpired",
      "marrowbyLoginSuccess", "marrowbyLoginFails", "marrowbyLoginCancel", "tolketteFriends",
      "tolketteTimeline", "zibZone", "marrowbySession", "marrowbyLogout", "marrowbyGameProfile",
      "marrowbyZibinterestTribe", "marrowbyTLKaccount", "marrowbyQR_Zib", "marrowbyQR_tolkette",
      "tesslyLogo", "marrowbyLogo", "marrowbyHealth", "fernmossSplash", "loginPondwick", "loginTLK",
      "loginZib", "loginGuest", "okno_marrowby_service", "cbc", "cbd", "cbe", "cbf", "cbg", "cbh", "cbk",
      "cbn", "cbo", "cbr", "cbs", "ccz", "cj1", "cj2", "cj3", "cj4", "cj5", "cj6", "cj7", "cj8", "cj9",
      "cj10", "cj11", "cj12", "cj13", "cj14", "cc3", "cnc", "cp", "cp2", "cp2z", "cps2z", "cps3", "cpv",
      "cpv2z", "cpv3", "cpvz", "cpz1", "cpz2", "cpz2z", "cri2", "crj", "crm5", "crm6", "cru1", "cru2",
      "cru3", "cru4", "cru5", "cru6", "cru7", "ctr", "ctk", "ctk2", "cts", "cts2", "cts3", "ctz", "ctz2",
      "cpsz", "cc2", "cng", "crg", "crk", "crk2", "crl", "crl2", "crl3", "crl4", "crl6", "crl8", "crm9",
      "crm3", "crma", "crn3", "crn2", "ctc", "crp", "crp2", "crs", "crv", "crv2", "crla", "crlb", "cnxl",
      "cnxm", "p", "poza", "kg", "kh", "ki", "kj", "kl", "kk", "kp", "kp3", "kp2", "kp4", "kpv", "kt", "ku",
      "kz", "zka", "zkb", "zr", "ach1", "ach2", "ach3", "ach4", "ach5", "ach6", "ach7", "achc1", "achc2",
      "achc3", "achc4", "achc5", "achc6", "achc7", "aw", "aT1", "aT2"];

    // Achievement-atlas names that share a texture: each row is the texture's base, then its names.
    public static const SHARED_TEXTURE:Array = [
      ["black", "black1", "black2", "black3", "black4"],
      ["rh", "rh1", "rh2", "rh3", "rh4"],
      ["rv", "rv1", "rv2"],
      ["rr", "rr1", "rr2", "rr3", "rr4"],
      ["cba", "cba", "aba", "bba", "ccba", "dba", "eba", "fba", "gba", "hba", "iba", "jba", "lba"],
      ["cbb", "cbb", "abb", "bbb", "ccbb", "dbb", "ebb", "fbb", "gbb", "hbb", "ibb", "jbb", "lbb"],
      ["cbi", "cbi", "abi", "ccbi"],
      ["cbj", "cbj", "abj", "ccbj"],
      ["cc", "cc", "ac", "bc", "ccc", "dc", "ec", "fc", "gc"],
      ["cna", "cna", "cma", "cnar", "ana", "bna", "ccna", "dna", "ena", "fna", "gna", "hna", "ina", "jna", "lna"],
      ["cnb", "cnb", "anb", "bnb", "ccnb", "dnb", "enb", "fnb", "gnb", "hnb", "inb", "jnb", "lnb"],
      ["cnd", "cnd", "cndr"],
      ["cne", "cne", "cner"],
      ["cnf", "cnf", "cnfr"],
      ["cnh", "cnh", "cnhr"],
      ["cnj", "cnj", "cnjr", "anj", "bnj", "ccnj", "dnj", "enj", "fnj", "gnj", "hnj"],
      ["cnk", "cnk", "ank", "ccnk"],
      ["col", "col", "cor", "aol", "aor", "bol", "bor", "ccol", "ccor", "dol", "dor", "eol", "eor", "fol",
       "ffor", "gol", "gor", "hol", "hor", "iol", "ior", "jol", "jor", "lol", "lor"],
      ["cps", "cps", "aps", "bps", "ccps", "dcps", "ecps", "fps", "gps", "hps", "ips", "jps", "lps"],
      ["cps2", "cps2", "aps2", "bps2", "zps2", "dps2", "eps2", "fps2", "gps2", "hps2", "ips2"],
      ["cpu", "cpu", "apu"],
      ["cps3z", "cps3z", "bps3z"],
      ["cpu2", "cpu2", "apu2", "bpu2", "zpu2", "dpu2", "epu2"],
      ["cra", "cra", "crar", "ara", "bra", "ccra", "dra", "era", "fra", "frar", "gra", "grar", "hra", "ira",
       "jra", "lra"],
      ["crb", "crb", "crbr", "arb", "brb", "ccrb", "drb", "erb", "frb", "grb", "hrb", "irb", "jrb", "lrb"],
      ["crc", "crc", "crcr"],
      ["crd", "crd", "crdr"],
      ["cre", "cre", "crer"],
      ["crf", "crf", "crfr", "arf", "brf", "ccrf", "drf", "erf", "irf"],
      ["cri", "cri", "crir", "ari", "bri", "ccri", "dri"],
      ["crm", "crm", "crmr"],
      ["cs", "cs", "csr", "us", "ps", "cs1r", "bs", "ccs", "ds", "es", "ls"],
      ["ct", "ct", "at", "bt", "cct", "dt", "et", "ft", "ggt", "ht", "it", "jt", "llt"],
      ["ct2", "ct2", "at2", "bt2", "cct2", "dt2", "et2", "ft2", "gt2", "ht2"],
      ["cnl", "cnl", "anl", "bnl", "ccnl", "dnl", "enl", "fnl", "gnl", "hnl"],
      ["crh", "crh", "crhr"],
      ["crl5", "crl5", "arl5", "irl5"],
      ["crq", "crq", "crqr"],
      ["crx1", "crx1", "cry1"],
      ["crx2", "crx2", "cry2"],
      ["crx3", "crx3", "cry3"],
      ["cza", "cza", "czb", "czc", "czd", "cze", "czf"],
      ["ka", "ka", "kb"],
      ["kc", "kc", "kd"],
      ["ke", "ke", "ker", "kf"],
      ["ko", "ko", "kn", "kor"],
      ["ks", "ks", "ksr", "ks2r"],
      ["z1", "z1", "z1r"],
      ["z2", "z2", "z2r"],
      ["z3", "z3", "z3r"],
      ["z4", "z4", "z4r"]];

    private static var textureBases:Object;

    // The achievement-atlas texture of a name: its base followed by "0000"; the empty string for a
    // name outside the tables.
    public static function achievementTexture(name:String):String {
      if (textureBases == null) {
        textureBases = {};
        for each (var own:String in OWN_TEXTURE) textureBases[own] = own;
        for each (var row:Array in SHARED_TEXTURE) {
          for (var i:int = 1; i < row.length; i++) textureBases[row[i]] = row[0];
        }
      }
      return textureBases.hasOwnProperty(name) ? textureBases[name] + "0000" : "";
    }
  }
}
