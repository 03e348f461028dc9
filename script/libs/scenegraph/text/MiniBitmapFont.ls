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
      2027613276, 3146601537, 282868744, 494344, 3355445531, 2300053509,
      2198368368, 1321386788, 229802297, 3914218157, 4132263893, 1421835643,
      1541774582, 4093037900, 1333221237, 3485193065, 469698254, 4288603132,
      4254576487, 3220959987, 2918931482, 3421280843, 3751644587, 2596793591,
      2860200111, 3652562646, 3004884886, 1831517036, 3716134519, 3505885689,
      2621481083, 2748996552, 3182131506, 3814123497, 2096088000, 1813851885,
      3382300589, 3423582503, 3150883830, 2944141561, 1843722969, 3166160469,
      4182803823, 60753748, 1530003180, 3063008191, 3503838181, 203875898,
      3794465533, 3646479885, 1425647090, 2000047822, 3803472567, 765433997,
      2616279508, 1852345923, 4140550874, 846289101, 2511142835, 4057143675,
      1483646704, 1070898794, 1051307585, 2029513914, 922962526, 1994034149,
      4224605413, 3664731619, 1643250875, 2810055804, 528016385, 241133555,
      1791321898, 3745969110, 2530170814, 3517540824, 2565133334, 2667978246,
      4265345481, 1839740485, 890401327, 926380649, 3156926071, 1901667366,
      731537109, 749352518, 4111479334, 609726424, 3752920712, 1856760389,
      2078576814, 4222680772, 4161579999, 1425788920, 165838606, 1051554465,
      427251188, 1317518685, 4132623972, 2774960232, 3843415462, 3600536757,
      1408636618, 4283889025, 1384596466, 103978926, 1487529091, 3457823682,
      1406524062, 1936620502, 337392902, 1733187062, 919310616, 4275163643,
      2566244116, 4001427654, 4009383381, 4217101615, 3011062777, 2100708916,
      3862592323, 1782470515, 3813342875, 3987576287, 1458779586, 1336622645,
      3015645358, 2356307767, 1868659458, 2865617242, 24325826, 2434996699,
      834503613, 3937160252, 1123450151, 257526253, 1287505861, 2438249898,
      2126969381, 2867287103, 1928695641, 2666393727, 2007852591, 1843711743,
      218067925, 3753568960, 364340723, 3565866931, 2072357373, 585567897,
      2628701781, 2370022510, 1115300782, 506241801, 1545371317, 2126214940,
      1506370007, 2932057013, 3717591353, 4212379352, 1609647207, 1605495351,
      2738454701, 1168795599, 2855351025, 3315942296, 1936083006, 1622488667,
      392297008, 3940149966, 2047425119, 2764494965, 516447491, 1668597598,
      4241802697, 2872891953, 934705030, 2391797125, 2964712782, 3984913661,
      1429120474, 2681576974, 2135215933, 1975847653, 1013696377, 1972791227,
      4127286075, 1169635509, 2163403796, 1518034385, 2677012539, 4034314469,
      4285181272, 3587153265, 3157499833, 4152570503, 2399399160, 3648216955,
      1767433625, 14129233, 787344497, 971694031, 3615235424, 3107760709,
      2498170960, 3739528345, 3127536108, 3656177111, 2824264794, 4158587711,
      125701408, 479627729, 241101736, 1840004343, 3097124783, 2914367206,
      4171036639, 1069655481, 353299848, 3217751788, 2822318330, 1337272251,
      2248822699, 2666000356, 892214916, 1747121919, 253534654, 2917572462,
      2138109182, 2512157588, 2026622675, 3656628854, 4256052222, 1601920284,
      4242925624, 4061945073, 4289263289, 2239591371, 2080057470, 1900769762,
      3605240219, 3619469045, 142769034, 3780740384, 142745608, 2195725944,
      1874095084, 536600375, 3188507902, 4060064840, 268714256, 71372804,
      1091568705, 268714256, 71372804, 3245066111, 255, 4278307328,
      905904128, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0,
      0, 0, 0, 1466346407
    ];

    private static const XML_DATA:XML = <font>
      <info face="mini" size="8" bold="0" italic="0" smooth="0"/>
      <common lineHeight="8" base="7" scaleW="128" scaleH="64" pages="1" packed="0"/>
      <chars count="191">
        <char id="32" x="6" y="56" width="0" height="0" xoffset="0" yoffset="127" xadvance="3"/>
        <char id="33" x="7" y="0" width="1" height="6" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="34" x="9" y="0" width="1" height="2" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="35" x="11" y="0" width="5" height="3" xoffset="1" yoffset="3" xadvance="7"/>
        <char id="36" x="17" y="0" width="3" height="5" xoffset="1" yoffset="3" xadvance="5"/>
        <char id="37" x="21" y="0" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="38" x="28" y="0" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="39" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="40" x="33" y="0" width="1" height="5" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="41" x="35" y="0" width="1" height="5" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="42" x="37" y="0" width="2" height="2" xoffset="1" yoffset="3" xadvance="4"/>
        <char id="43" x="40" y="0" width="5" height="5" xoffset="1" yoffset="3" xadvance="7"/>
        <char id="44" x="46" y="0" width="1" height="1" xoffset="1" yoffset="7" xadvance="3"/>
        <char id="45" x="48" y="0" width="1" height="1" xoffset="1" yoffset="5" xadvance="3"/>
        <char id="46" x="50" y="0" width="1" height="1" xoffset="1" yoffset="7" xadvance="3"/>
        <char id="47" x="52" y="0" width="2" height="5" xoffset="0" yoffset="4" xadvance="3"/>
        <char id="48" x="55" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="49" x="59" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="50" x="63" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="51" x="67" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="52" x="71" y="0" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="53" x="76" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="54" x="80" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="55" x="84" y="0" width="3" height="5" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="56" x="88" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="57" x="92" y="0" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="58" x="96" y="0" width="1" height="4" xoffset="1" yoffset="4" xadvance="3"/>
        <char id="59" x="98" y="0" width="1" height="4" xoffset="1" yoffset="4" xadvance="3"/>
        <char id="60" x="100" y="0" width="1" height="2" xoffset="1" yoffset="4" xadvance="7"/>
        <char id="61" x="102" y="0" width="5" height="3" xoffset="1" yoffset="4" xadvance="7"/>
        <char id="62" x="108" y="0" width="4" height="4" xoffset="1" yoffset="3" xadvance="7"/>
        <char id="63" x="113" y="0" width="2" height="3" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="64" x="116" y="0" width="6" height="7" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="65" x="72" y="27" width="5" height="5" xoffset="0" yoffset="2" xadvance="6"/>
        <char id="66" x="123" y="0" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="67" x="46" y="2" width="3" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="68" x="9" y="4" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="69" x="100" y="4" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="70" x="104" y="4" width="3" height="4" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="71" x="108" y="5" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="72" x="14" y="6" width="4" height="1" xoffset="1" yoffset="5" xadvance="6"/>
        <char id="73" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="74" x="50" y="2" width="1" height="1" xoffset="0" yoffset="7" xadvance="2"/>
        <char id="75" x="33" y="6" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="76" x="96" y="5" width="3" height="1" xoffset="1" yoffset="7" xadvance="4"/>
        <char id="77" x="38" y="6" width="5" height="6" xoffset="1" yoffset="2" xadvance="7"/>
        <char id="78" x="50" y="6" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="79" x="19" y="7" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="80" x="84" y="6" width="3" height="3" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="81" x="25" y="7" width="5" height="7" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="82" x="55" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="83" x="60" y="7" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="84" x="64" y="7" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="85" x="70" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="86" x="75" y="7" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="87" x="88" y="7" width="6" height="5" xoffset="1" yoffset="3" xadvance="8"/>
        <char id="88" x="95" y="7" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="89" x="123" y="7" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="90" x="14" y="8" width="4" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="91" x="113" y="4" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="92" x="81" y="7" width="2" height="5" xoffset="0" yoffset="2" xadvance="3"/>
        <char id="93" x="44" y="6" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="94" x="37" y="3" width="1" height="1" xoffset="1" yoffset="2" xadvance="7"/>
        <char id="95" x="115" y="8" width="4" height="1" xoffset="0" yoffset="7" xadvance="4"/>
        <char id="96" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
        <char id="97" x="67" y="45" width="4" height="4" xoffset="0" yoffset="3" xadvance="5"/>
        <char id="98" x="46" y="9" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="99" x="104" y="9" width="3" height="4" xoffset="1" yoffset="4" xadvance="4"/>
        <char id="100" x="120" y="8" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="101" x="84" y="10" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="102" x="115" y="10" width="3" height="4" xoffset="0" yoffset="1" xadvance="3"/>
        <char id="103" x="0" y="11" width="3" height="6" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="104" x="4" y="11" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="105" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="106" x="14" y="4" width="1" height="1" xoffset="0" yoffset="7" xadvance="2"/>
        <char id="107" x="8" y="11" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="108" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="109" x="108" y="12" width="6" height="2" xoffset="1" yoffset="4" xadvance="8"/>
        <char id="110" x="100" y="11" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="111" x="31" y="13" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="112" x="35" y="13" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="113" x="39" y="13" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="114" x="50" y="13" width="2" height="2" xoffset="1" yoffset="4" xadvance="3"/>
        <char id="115" x="81" y="13" width="2" height="4" xoffset="1" yoffset="4" xadvance="4"/>
        <char id="116" x="88" y="13" width="3" height="4" xoffset="0" yoffset="4" xadvance="3"/>
        <char id="117" x="92" y="13" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>
        <char id="118" x="119" y="13" width="3" height="3" xoffset="1" yoffset="5" xadvance="5"/>
        <char id="119" x="19" y="14" width="5" height="4" xoffset="1" yoffset="4" xadvance="7"/>
        <char id="120" x="4" y="14" width="2" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="121" x="42" y="14" width="3" height="5" xoffset="1" yoffset="5" xadvance="5"/>
        <char id="122" x="46" y="14" width="3" height="4" xoffset="1" yoffset="4" xadvance="4"/>
        <char id="123" x="53" y="14" width="3" height="7" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="124" x="12" y="11" width="1" height="8" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="125" x="57" y="14" width="3" height="7" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="126" x="61" y="14" width="4" height="2" xoffset="1" yoffset="5" xadvance="7"/>
        <char id="161" x="66" y="14" width="1" height="6" xoffset="1" yoffset="4" xadvance="3"/>
        <char id="162" x="68" y="14" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="163" x="72" y="14" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="164" x="76" y="14" width="3" height="3" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="165" x="95" y="14" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="166" x="99" y="14" width="1" height="7" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="167" x="101" y="14" width="2" height="7" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="168" x="104" y="14" width="2" height="1" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="169" x="123" y="14" width="2" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="170" x="14" y="15" width="2" height="5" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="171" x="7" y="7" width="1" height="2" xoffset="1" yoffset="5" xadvance="5"/>
        <char id="172" x="25" y="15" width="5" height="2" xoffset="1" yoffset="5" xadvance="7"/>
        <char id="173" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="174" x="84" y="15" width="2" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="175" x="92" y="15" width="2" height="1" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="176" x="107" y="15" width="2" height="2" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="177" x="110" y="15" width="5" height="6" xoffset="1" yoffset="2" xadvance="7"/>
        <char id="178" x="116" y="15" width="2" height="3" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="179" x="31" y="7" width="1" height="3" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="180" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="4"/>
        <char id="181" x="7" y="16" width="4" height="1" xoffset="1" yoffset="7" xadvance="5"/>
        <char id="182" x="61" y="17" width="3" height="4" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="183" x="50" y="4" width="1" height="1" xoffset="1" yoffset="5" xadvance="3"/>
        <char id="184" x="31" y="11" width="1" height="1" xoffset="1" yoffset="7" xadvance="4"/>
        <char id="185" x="50" y="16" width="2" height="3" xoffset="1" yoffset="2" xadvance="3"/>
        <char id="186" x="104" y="16" width="2" height="5" xoffset="1" yoffset="2" xadvance="4"/>
        <char id="187" x="126" y="14" width="1" height="2" xoffset="1" yoffset="5" xadvance="5"/>
        <char id="188" x="25" y="18" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="189" x="32" y="18" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="190" x="76" y="18" width="6" height="6" xoffset="1" yoffset="2" xadvance="8"/>
        <char id="191" x="119" y="17" width="3" height="6" xoffset="1" yoffset="4" xadvance="4"/>
        <char id="192" x="87" y="18" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="193" x="0" y="19" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="194" x="6" y="19" width="5" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="195" x="1" y="1" width="5" height="9" xoffset="0" yoffset="-2" xadvance="6"/>
        <char id="196" x="17" y="19" width="5" height="7" xoffset="0" yoffset="1" xadvance="5"/>
        <char id="197" x="93" y="19" width="5" height="8" xoffset="0" yoffset="0" xadvance="5"/>
        <char id="198" x="39" y="20" width="7" height="6" xoffset="0" yoffset="2" xadvance="8"/>
        <char id="199" x="68" y="19" width="3" height="8" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="200" x="47" y="20" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="201" x="12" y="21" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="202" x="123" y="21" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="203" x="51" y="22" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>
        <char id="204" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="205" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="206" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="207" x="17" y="15" width="1" height="1" xoffset="0" yoffset="1" xadvance="2"/>
        <char id="208" x="55" y="22" width="6" height="6" xoffset="0" yoffset="2" xadvance="6"/>
        <char id="209" x="62" y="22" width="4" height="7" xoffset="1" yoffset="1" xadvance="6"/>
        <char id="210" x="99" y="22" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="211" x="105" y="22" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="212" x="111" y="22" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="213" x="117" y="24" width="5" height="7" xoffset="1" yoffset="1" xadvance="6"/>
        <char id="214" x="23" y="25" width="5" height="7" xoffset="1" yoffset="1" xadvance="6"/>
        <char id="215" x="72" y="21" width="3" height="3" xoffset="1" yoffset="4" xadvance="7"/>
        <char id="216" x="29" y="25" width="5" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="217" x="78" y="25" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="218" x="83" y="25" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="219" x="88" y="25" width="4" height="6" xoffset="1" yoffset="2" xadvance="6"/>
        <char id="220" x="0" y="26" width="4" height="7" xoffset="1" yoffset="1" xadvance="6"/>
        <char id="221" x="5" y="26" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>
        <char id="222" x="35" y="25" width="3" height="3" xoffset="1" yoffset="3" xadvance="5"/>
        <char id="223" x="16" y="27" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>
        <char id="224" x="39" y="27" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="225" x="43" y="27" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="226" x="47" y="27" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="227" x="10" y="28" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="228" x="67" y="28" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="229" x="93" y="28" width="3" height="7" xoffset="1" yoffset="1" xadvance="5"/>
        <char id="230" x="55" y="29" width="6" height="4" xoffset="1" yoffset="4" xadvance="8"/>
        <char id="231" x="123" y="28" width="3" height="6" xoffset="1" yoffset="4" xadvance="4"/>
        <char id="232" x="35" y="29" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="233" x="97" y="29" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="234" x="101" y="29" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="235" x="105" y="29" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="236" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="237" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="238" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="2"/>
        <char id="239" x="17" y="17" width="1" height="1" xoffset="0" yoffset="2" xadvance="2"/>
        <char id="240" x="109" y="29" width="3" height="5" xoffset="1" yoffset="3" xadvance="5"/>
        <char id="241" x="83" y="22" width="3" height="2" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="242" x="113" y="29" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="243" x="51" y="30" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="244" x="62" y="30" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="245" x="29" y="32" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="246" x="39" y="32" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="247" x="43" y="32" width="5" height="5" xoffset="1" yoffset="3" xadvance="7"/>
        <char id="248" x="78" y="32" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="249" x="39" y="18" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>
        <char id="250" x="107" y="18" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>
        <char id="251" x="116" y="19" width="2" height="1" xoffset="1" yoffset="7" xadvance="5"/>
        <char id="252" x="82" y="32" width="3" height="6" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="253" x="86" y="32" width="3" height="5" xoffset="1" yoffset="5" xadvance="5"/>
        <char id="254" x="117" y="32" width="3" height="4" xoffset="1" yoffset="4" xadvance="5"/>
        <char id="255" x="5" y="33" width="3" height="8" xoffset="1" yoffset="2" xadvance="5"/>
        <char id="8364" x="20" y="33" width="4" height="6" xoffset="0" yoffset="2" xadvance="5"/>
      </chars>
    </font>;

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

    public static function get xml():XML { return XML_DATA; }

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
