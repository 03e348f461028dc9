// The built-in 8-pixel font: its glyph sheet (128 by 64, white glyphs on transparent, stored as
// the words of a zlib stream of ARGB rows) and its description. Written by make_mini_font.py.
package skylark.text {
  import lumio.display.BitmapData;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import skylark.textures.Texture;

  internal class MiniBitmapFont {
    private static const BITMAP_WIDTH:int = 128;
    private static const BITMAP_HEIGHT:int = 64;
    private static const BITMAP_DATA:Array = [
      2027613276, 999167025, 345799536, 1188430, 3222114440, 2436367175,
      568329252, 608724100, 1552145280, 1102828138, 878958543, 3183701589,
      2996498137, 1862007165, 3419370298, 1573384065, 4089440056, 3221156083,
      3971551215, 2684350373, 2002655959, 1822201790, 991683434, 1320413101,
      3737222246, 3854471917, 1822214330, 3437525250, 1946663230, 3541525757,
      1336151727, 3334634598, 3872164955, 2644996845, 3787273987, 3015270354,
      3281624377, 1941612043, 2829919844, 3336191987, 1056243559, 1925133870,
      3313909261, 3156166828, 359325578, 3190306472, 2081920283, 2861025533,
      2223986110, 4285161701, 3285203142, 2934123526, 989029986, 426476520,
      3122750293, 4115001755, 1745806788, 759592720, 4288728271, 3588310270,
      3071993642, 122019723, 3294909447, 1594682514, 1072431023, 3911148143,
      702237147, 1575131401, 4183751420, 1709241280, 3745300721, 1263283855,
      2349799739, 1811908621, 603363418, 256317268, 2613036987, 2171536191,
      4022392411, 1284408570, 1696880480, 1817140519, 2814272997, 2197454630,
      3745608216, 1956409022, 3891792084, 4275690576, 2503580475, 980844988,
      736994166, 3341428431, 1390855110, 2831481523, 4048014721, 1572692082,
      1389627171, 1046710159, 1308173189, 4216440485, 4195186030, 3975868400,
      3878235703, 3247911090, 1656285853, 960369531, 1576647225, 2472223693,
      4228977635, 3713821399, 3160833047, 3127879146, 2461693927, 2886822899,
      3397040634, 2330770225, 3158583927, 1147368154, 4147181964, 2601461447,
      3488531238, 3873500787, 2976595155, 1036375968, 2079411886, 3402942387,
      2104390941, 3717771212, 119352083, 3411304151, 3581257631, 596726570,
      1548456623, 1153929696, 2555965061, 3044009081, 247972978, 2072631843,
      3317414709, 1648526889, 3143759451, 1438506581, 665345025, 3953332796,
      2345385391, 2059178745, 477798381, 794029375, 3656876460, 1538944836,
      3452507643, 1735596245, 378829889, 2840532127, 2464682296, 2328064491,
      2170842540, 1892412956, 3629683626, 693583234, 2362358076, 2275062560,
      2109254238, 808834321, 4050068871, 1693364387, 659928455, 1151328949,
      2060639535, 3630563244, 3467278766, 446929022, 2895993905, 859735431,
      1995235289, 1329103547, 1149024163, 1936494281, 3325867519, 2088222080,
      4035885932, 345369443, 4143757813, 1250592576, 4200101789, 2507203490,
      1403234919, 2656074236, 444086720, 1921198263, 3354793708, 3563168807,
      2463437223, 1064003374, 2330511323, 26662739, 2033022815, 1597842360,
      4062259783, 2711492961, 1709546715, 1139273841, 2163312974, 783360958,
      2759041396, 2624742245, 2997238463, 4133740779, 3237413316, 2678551388,
      2787580477, 3079843925, 1416600051, 881425468, 1977019966, 4005543491,
      1920960149, 220355414, 3471769221, 332388446, 780556129, 4237019849,
      2696220635, 1336275505, 1775159273, 1297283774, 1382489433, 3215448104,
      1399320036, 944799473, 2297664942, 1020655788, 4177482876, 1993244577,
      3204690579, 928200932, 1149234733, 4029876574, 4077428630, 3764051385,
      566207411, 2740338594, 1059231055, 1051127327, 3921925150, 3428578325,
      3085742996, 971813631, 1542586281, 520086072, 1593424346, 3847320060,
      969665065, 3900370341, 678099781, 1360315859, 2829290414, 2146566113,
      3275806655, 4133456148, 1162941509, 1360282961, 340087060, 1162941509,
      1360282961, 352317447, 65535, 27459676, 4278190080, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 3209259525
    ];

    private static const XML_DATA:String =
      '<font>' +
      '<info face="mini" size="8" bold="0" italic="0" smooth="0"/>' +
      '<common lineHeight="8" base="7" scaleW="128" scaleH="64" pages="1" packed="0"/>' +
      '<chars count="191">' +
      '<char id="32" x="6" y="56" width="0" height="0" xoffset="0" yoffset="127" xadvance="3"/>' +
      '<char id="33" x="7" y="0" width="1" height="6" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="34" x="9" y="0" width="1" height="2" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="35" x="11" y="0" width="5" height="3" xoffset="1" yoffset="3" xadvance="7"/>' +
      '<char id="36" x="17" y="0" width="3" height="5" xoffset="1" yoffset="3" xadvance="5"/>' +
      '<char id="37" x="21" y="0" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="38" x="28" y="0" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="39" x="33" y="0" width="2" height="2" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="40" x="36" y="0" width="1" height="5" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="41" x="38" y="0" width="1" height="5" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="42" x="40" y="0" width="2" height="2" xoffset="1" yoffset="3" xadvance="4"/>' +
      '<char id="43" x="43" y="0" width="5" height="5" xoffset="1" yoffset="3" xadvance="7"/>' +
      '<char id="44" x="49" y="0" width="1" height="1" xoffset="1" yoffset="7" xadvance="3"/>' +
      '<char id="45" x="51" y="0" width="1" height="1" xoffset="1" yoffset="5" xadvance="3"/>' +
      '<char id="46" x="53" y="0" width="1" height="1" xoffset="1" yoffset="7" xadvance="3"/>' +
      '<char id="47" x="55" y="0" width="2" height="5" xoffset="0" yoffset="4" xadvance="3"/>' +
      '<char id="48" x="58" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="49" x="62" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="50" x="66" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="51" x="70" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="52" x="74" y="0" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="53" x="79" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="54" x="83" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="55" x="87" y="0" width="3" height="5" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="56" x="91" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="57" x="95" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="58" x="99" y="0" width="1" height="4" xoffset="1" yoffset="4" xadvance="3"/>' +
      '<char id="59" x="101" y="0" width="1" height="4" xoffset="1" yoffset="4" xadvance="3"/>' +
      '<char id="60" x="103" y="0" width="1" height="2" xoffset="1" yoffset="4" xadvance="7"/>' +
      '<char id="61" x="105" y="0" width="5" height="3" xoffset="1" yoffset="4" xadvance="7"/>' +
      '<char id="62" x="111" y="0" width="4" height="4" xoffset="1" yoffset="3" xadvance="7"/>' +
      '<char id="63" x="116" y="0" width="2" height="3" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="64" x="119" y="0" width="6" height="7" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="65" x="72" y="27" width="5" height="5" xoffset="0" yoffset="2" xadvance="6"/>' +
      '<char id="66" x="49" y="2" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="67" x="9" y="4" width="3" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="68" x="103" y="4" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="69" x="13" y="4" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="70" x="99" y="5" width="3" height="4" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="71" x="108" y="5" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="72" x="113" y="5" width="4" height="1" xoffset="1" yoffset="5" xadvance="6"/>' +
      '<char id="73" x="33" y="3" width="2" height="6" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="74" x="126" y="0" width="1" height="1" xoffset="0" yoffset="7" xadvance="2"/>' +
      '<char id="75" x="36" y="6" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="76" x="17" y="6" width="3" height="1" xoffset="1" yoffset="7" xadvance="4"/>' +
      '<char id="77" x="41" y="6" width="5" height="6" xoffset="1" yoffset="2" xadvance="7"/>' +
      '<char id="78" x="21" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="79" x="26" y="7" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="80" x="54" y="6" width="3" height="3" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="81" x="58" y="7" width="5" height="7" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="82" x="64" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="83" x="87" y="6" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="84" x="69" y="7" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="85" x="75" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="86" x="80" y="7" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="87" x="91" y="7" width="6" height="5" xoffset="1" yoffset="3" xadvance="8"/>' +
      '<char id="88" x="113" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="89" x="118" y="8" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="90" x="123" y="8" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="91" x="47" y="6" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="92" x="17" y="8" width="2" height="5" xoffset="0" yoffset="2" xadvance="3"/>' +
      '<char id="93" x="7" y="7" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="94" x="126" y="2" width="1" height="1" xoffset="1" yoffset="2" xadvance="7"/>' +
      '<char id="95" x="49" y="9" width="4" height="1" xoffset="0" yoffset="7" xadvance="4"/>' +
      '<char id="96" x="40" y="3" width="1" height="1" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="97" x="67" y="45" width="4" height="4" xoffset="0" yoffset="3" xadvance="5"/>' +
      '<char id="98" x="32" y="10" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="99" x="54" y="10" width="3" height="4" xoffset="1" yoffset="4" xadvance="4"/>' +
      '<char id="100" x="98" y="10" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="101" x="0" y="11" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="102" x="9" y="11" width="3" height="4" xoffset="0" yoffset="1" xadvance="3"/>' +
      '<char id="103" x="13" y="11" width="3" height="6" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="104" x="49" y="11" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="105" x="4" y="11" width="2" height="6" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="106" x="126" y="4" width="1" height="1" xoffset="0" yoffset="7" xadvance="2"/>' +
      '<char id="107" x="101" y="11" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="108" x="105" y="11" width="2" height="7" xoffset="0" yoffset="1" xadvance="2"/>' +
      '<char id="109" x="36" y="13" width="6" height="2" xoffset="1" yoffset="4" xadvance="8"/>' +
      '<char id="110" x="108" y="12" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="111" x="43" y="13" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="112" x="86" y="13" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="113" x="90" y="13" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="114" x="93" y="13" width="2" height="2" xoffset="1" yoffset="4" xadvance="3"/>' +
      '<char id="115" x="17" y="14" width="2" height="4" xoffset="1" yoffset="4" xadvance="4"/>' +
      '<char id="116" x="20" y="14" width="3" height="4" xoffset="0" yoffset="4" xadvance="3"/>' +
      '<char id="117" x="24" y="14" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>' +
      '<char id="118" x="27" y="14" width="3" height="3" xoffset="1" yoffset="5" xadvance="5"/>' +
      '<char id="119" x="47" y="14" width="5" height="4" xoffset="1" yoffset="4" xadvance="7"/>' +
      '<char id="120" x="64" y="14" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="121" x="67" y="14" width="3" height="5" xoffset="1" yoffset="5" xadvance="5"/>' +
      '<char id="122" x="71" y="14" width="3" height="4" xoffset="1" yoffset="4" xadvance="4"/>' +
      '<char id="123" x="75" y="14" width="3" height="7" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="124" x="96" y="13" width="1" height="8" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="125" x="79" y="14" width="3" height="7" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="126" x="112" y="14" width="4" height="2" xoffset="1" yoffset="5" xadvance="7"/>' +
      '<char id="161" x="83" y="14" width="1" height="6" xoffset="1" yoffset="4" xadvance="3"/>' +
      '<char id="162" x="31" y="15" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="163" x="53" y="15" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="164" x="57" y="15" width="3" height="3" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="165" x="108" y="15" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="166" x="7" y="15" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="167" x="61" y="15" width="2" height="7" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="168" x="98" y="15" width="2" height="1" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="169" x="117" y="15" width="2" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="170" x="120" y="15" width="2" height="5" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="171" x="123" y="15" width="1" height="2" xoffset="1" yoffset="5" xadvance="5"/>' +
      '<char id="172" x="35" y="16" width="5" height="2" xoffset="1" yoffset="5" xadvance="7"/>' +
      '<char id="173" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>' +
      '<char id="174" x="125" y="15" width="2" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="175" x="0" y="16" width="2" height="1" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="176" x="9" y="16" width="2" height="2" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="177" x="98" y="17" width="5" height="6" xoffset="1" yoffset="2" xadvance="7"/>' +
      '<char id="178" x="24" y="16" width="2" height="3" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="179" x="41" y="16" width="1" height="3" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="180" x="126" y="6" width="1" height="1" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="181" x="112" y="17" width="4" height="1" xoffset="1" yoffset="7" xadvance="5"/>' +
      '<char id="182" x="0" y="18" width="3" height="4" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="183" x="93" y="16" width="1" height="1" xoffset="1" yoffset="5" xadvance="3"/>' +
      '<char id="184" x="4" y="18" width="1" height="1" xoffset="1" yoffset="7" xadvance="4"/>' +
      '<char id="185" x="12" y="18" width="2" height="3" xoffset="1" yoffset="2" xadvance="3"/>' +
      '<char id="186" x="27" y="18" width="2" height="5" xoffset="1" yoffset="2" xadvance="4"/>' +
      '<char id="187" x="15" y="18" width="1" height="2" xoffset="1" yoffset="5" xadvance="5"/>' +
      '<char id="188" x="85" y="18" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="189" x="17" y="19" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="190" x="43" y="19" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>' +
      '<char id="191" x="92" y="18" width="3" height="6" xoffset="1" yoffset="4" xadvance="4"/>' +
      '<char id="192" x="35" y="19" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="193" x="64" y="20" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="194" x="104" y="20" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="195" x="1" y="1" width="5" height="9" xoffset="0" yoffset="-2" xadvance="6"/>' +
      '<char id="196" x="110" y="20" width="5" height="7" xoffset="0" yoffset="1" xadvance="5"/>' +
      '<char id="197" x="9" y="22" width="5" height="8" xoffset="0" yoffset="0" xadvance="5"/>' +
      '<char id="198" x="50" y="22" width="7" height="6" xoffset="0" yoffset="2" xadvance="8"/>' +
      '<char id="199" x="30" y="20" width="3" height="8" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="200" x="71" y="19" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="201" x="120" y="21" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="202" x="78" y="22" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="203" x="116" y="22" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>' +
      '<char id="204" x="58" y="19" width="2" height="7" xoffset="0" yoffset="1" xadvance="2"/>' +
      '<char id="205" x="4" y="20" width="2" height="7" xoffset="0" yoffset="1" xadvance="2"/>' +
      '<char id="206" x="24" y="20" width="2" height="7" xoffset="0" yoffset="1" xadvance="2"/>' +
      '<char id="207" x="123" y="18" width="1" height="1" xoffset="0" yoffset="1" xadvance="2"/>' +
      '<char id="208" x="96" y="24" width="6" height="6" xoffset="0" yoffset="2" xadvance="6"/>' +
      '<char id="209" x="82" y="25" width="4" height="7" xoffset="1" yoffset="1" xadvance="6"/>' +
      '<char id="210" x="87" y="25" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="211" x="15" y="26" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="212" x="34" y="26" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="213" x="40" y="26" width="5" height="7" xoffset="1" yoffset="1" xadvance="6"/>' +
      '<char id="214" x="58" y="27" width="5" height="7" xoffset="1" yoffset="1" xadvance="6"/>' +
      '<char id="215" x="124" y="22" width="3" height="3" xoffset="1" yoffset="4" xadvance="7"/>' +
      '<char id="216" x="64" y="27" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="217" x="103" y="27" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="218" x="0" y="28" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="219" x="21" y="28" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>' +
      '<char id="220" x="108" y="28" width="4" height="7" xoffset="1" yoffset="1" xadvance="6"/>' +
      '<char id="221" x="120" y="28" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '<char id="222" x="0" y="23" width="3" height="3" xoffset="1" yoffset="3" xadvance="5"/>' +
      '<char id="223" x="46" y="26" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>' +
      '<char id="224" x="5" y="28" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="225" x="26" y="28" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="226" x="30" y="29" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="227" x="50" y="29" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="228" x="54" y="29" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="229" x="78" y="29" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>' +
      '<char id="230" x="113" y="30" width="6" height="4" xoffset="1" yoffset="4" xadvance="8"/>' +
      '<char id="231" x="9" y="31" width="3" height="6" xoffset="1" yoffset="4" xadvance="4"/>' +
      '<char id="232" x="93" y="31" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="233" x="97" y="31" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="234" x="87" y="32" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="235" x="5" y="33" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="236" x="125" y="26" width="2" height="6" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="237" x="13" y="33" width="2" height="6" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="238" x="16" y="33" width="2" height="6" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="239" x="9" y="19" width="1" height="1" xoffset="0" yoffset="2" xadvance="2"/>' +
      '<char id="240" x="26" y="33" width="3" height="5" xoffset="1" yoffset="3" xadvance="5"/>' +
      '<char id="241" x="34" y="33" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="242" x="70" y="33" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="243" x="74" y="33" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="244" x="82" y="33" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="245" x="30" y="34" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="246" x="38" y="34" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="247" x="42" y="34" width="5" height="5" xoffset="1" yoffset="3" xadvance="7"/>' +
      '<char id="248" x="64" y="34" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="249" x="50" y="19" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>' +
      '<char id="250" x="75" y="22" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>' +
      '<char id="251" x="82" y="22" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>' +
      '<char id="252" x="101" y="34" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="253" x="0" y="35" width="3" height="5" xoffset="1" yoffset="5" xadvance="5"/>' +
      '<char id="254" x="19" y="35" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>' +
      '<char id="255" x="58" y="35" width="3" height="8" xoffset="1" yoffset="2" xadvance="5"/>' +
      '<char id="8364" x="113" y="35" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>' +
      '</chars>' +
      '</font>';

    // Parsed once, at the first use.
    private static var sXml:XML;
    // A new texture on each read; after a context loss it uploads the sheet again.
    public static function get texture():Texture {
      var bitmapData:BitmapData = getBitmapData();
      var texture:Texture = Texture.fromBitmapData(bitmapData, false, false, 1, "bgraPacked4444");
      bitmapData.dispose();
      texture.root.onRestore = function ():void {
        var restored:BitmapData = getBitmapData();
        texture.root.uploadBitmapData(restored);
        restored.dispose();
      };
      return texture;
    }

    public static function get xml():XML {
      if (sXml == null) sXml = new XML(XML_DATA);
      return sXml;
    }

    private static function getBitmapData():BitmapData {
      var bitmapData:BitmapData = new BitmapData(BITMAP_WIDTH, BITMAP_HEIGHT, true, 0xffffffff);
      var bytes:ByteArray = new ByteArray();
      for each (var word:uint in BITMAP_DATA) bytes.writeUnsignedInt(word);
      bytes.uncompress("zlib");
      bitmapData.setPixels(new Rectangle(0, 0, BITMAP_WIDTH, BITMAP_HEIGHT), bytes);
      bytes.clear();
      return bitmapData;
    }
  }
}
