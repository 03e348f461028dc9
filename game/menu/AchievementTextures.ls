// Texture names of the achievement atlas: an image name gives its base name followed by "0000". Most
// names are their own base; the groups below share one picture (mirrored and recoloured parts of the
// same piece), and a name in neither list has no texture (the empty string).
package menu {
  public class AchievementTextures {
    // Names that are their own base, separated by spaces.
    private static const OWN_NAMES:String =
      "gpSignIn_up gpSignIn_over gpAch marrowbyShareSuccess marrowbyShareFail marrowbyShareZibinst " +
      "marrowbyShareTLKinst marrowbyLoginIn marrowbyLoginExpired marrowbyLoginSuccess marrowbyLoginFails " +
      "marrowbyLoginCancel tolketteFriends tolketteTimeline zibZone marrowbySession marrowbyLogout " +
      "marrowbyGameProfile marrowbyZibinterestTribe marrowbyTLKaccount marrowbyQR_Zib marrowbyQR_tolkette " +
      "tesslyLogo marrowbyLogo marrowbyHealth fernmossSplash loginPondwick loginTLK loginZib loginGuest " +
      "okno_marrowby_service cbc cbd cbe cbf cbg cbh cbk cbn cbo cbr cbs ccz cj1 cj2 cj3 cj4 cj5 cj6 cj7 cj8 " +
      "cj9 cj10 cj11 cj12 cj13 cj14 cc3 cnc cp cp2 cp2z cps2z cps3 cpv cpv2z cpv3 cpvz cpz1 cpz2 cpz2z cri2 " +
      "crj crm5 crm6 cru1 cru2 cru3 cru4 cru5 cru6 cru7 ctr ctk ctk2 cts cts2 cts3 ctz ctz2 cpsz cc2 cng crg " +
      "crk crk2 crl crl2 crl3 crl4 crl6 crl8 crm9 crm3 crma crn3 crn2 ctc crp crp2 crs crv crv2 crla crlb " +
      "cnxl cnxm p poza kg kh ki kj kl kk kp kp3 kp2 kp4 kpv kt ku kz zka zkb zr ach1 ach2 ach3 ach4 ach5 " +
      "ach6 ach7 achc1 achc2 achc3 achc4 achc5 achc6 achc7 aw aT1 aT2";
    // "base: name name ..." lines: every name of a line takes that base.
    private static const SHARED_NAMES:Array = [
      "black: black1 black2 black3 black4",
      "rh: rh1 rh2 rh3 rh4",
      "rv: rv1 rv2",
      "rr: rr1 rr2 rr3 rr4",
      "cba: cba aba bba ccba dba eba fba gba hba iba jba lba",
      "cbb: cbb abb bbb ccbb dbb ebb fbb gbb hbb ibb jbb lbb",
      "cbi: cbi abi ccbi",
      "cbj: cbj abj ccbj",
      "cc: cc ac bc ccc dc ec fc gc",
      "cna: cna cma cnar ana bna ccna dna ena fna gna hna ina jna lna",
      "cnb: cnb anb bnb ccnb dnb enb fnb gnb hnb inb jnb lnb",
      "cnd: cnd cndr",
      "cne: cne cner",
      "cnf: cnf cnfr",
      "cnh: cnh cnhr",
      "cnj: cnj cnjr anj bnj ccnj dnj enj fnj gnj hnj",
      "cnk: cnk ank ccnk",
      "col: col cor aol aor bol bor ccol ccor dol dor eol eor fol ffor gol gor hol hor iol ior jol jor lol lor",
      "cps: cps aps bps ccps dcps ecps fps gps hps ips jps lps",
      "cps2: cps2 aps2 bps2 zps2 dps2 eps2 fps2 gps2 hps2 ips2",
      "cpu: cpu apu",
      "cps3z: cps3z bps3z",
      "cpu2: cpu2 apu2 bpu2 zpu2 dpu2 epu2",
      "cra: cra crar ara bra ccra dra era fra frar gra grar hra ira jra lra",
      "crb: crb crbr arb brb ccrb drb erb frb grb hrb irb jrb lrb",
      "crc: crc crcr",
      "crd: crd crdr",
      "cre: cre crer",
      "crf: crf crfr arf brf ccrf drf erf irf",
      "cri: cri crir ari bri ccri dri",
      "crm: crm crmr",
      "cs: cs csr us ps cs1r bs ccs ds es ls",
      "ct: ct at bt cct dt et ft ggt ht it jt llt",
      "ct2: ct2 at2 bt2 cct2 dt2 et2 ft2 gt2 ht2",
      "cnl: cnl anl bnl ccnl dnl enl fnl gnl hnl",
      "crh: crh crhr",
      "crl5: crl5 arl5 irl5",
      "crq: crq crqr",
      "crx1: crx1 cry1",
      "crx2: crx2 cry2",
      "crx3: crx3 cry3",
      "cza: cza czb czc czd cze czf",
      "ka: ka kb",
      "kc: kc kd",
      "ke: ke ker kf",
      "ko: ko kn kor",
      "ks: ks ksr ks2r",
      "z1: z1 z1r",
      "z2: z2 z2r",
      "z3: z3 z3r",
      "z4: z4 z4r"
    ];
    public static const SUFFIX:String = "0000";
    private static var bases:Object;

    // The texture of `name`, or "" when the atlas has none for it.
    public static function textureName(name:String):String {
      if (bases == null) bases = buildBases();
      var base:* = bases[name];
      return base is String ? base + SUFFIX : "";
    }

    // How many names have a texture (the table's size, for its tests).
    public static function get nameCount():int {
      if (bases == null) bases = buildBases();
      var total:int = 0;
      for (var name:String in bases) ++total;
      return total;
    }

    private static function buildBases():Object {
      var table:Object = {};
      for each (var own:String in OWN_NAMES.split(" ")) table[own] = own;
      for each (var line:String in SHARED_NAMES) {
        var parts:Array = line.split(": ");
        for each (var shared:String in String(parts[1]).split(" ")) table[shared] = parts[0];
      }
      return table;
    }
  }
}
