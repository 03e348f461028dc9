// A dictionary and sorting workload: words made from syllables by a seeded generator are counted in
// an object used as a dictionary, rare ones are deleted, the rest sorted by count and name with a
// comparison function; then a list of numbers is sorted numerically and the words alphabetically.
// The checksum samples the sorted lists.
package {
  public const WORDS:int = 300000;
  public const SYLLABLES:Vector.<String> = Vector.<String>(["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze",
                                                            "qua", "xi", "po"]);
  public const MODULUS:int = 2147483647;

  public var seed:int = 42;

  // The next value of the minimal standard generator, 1 to MODULUS - 1.
  public function nextRandom():int {
    seed = (seed * 16807) % MODULUS;
    return seed;
  }

  public function makeWord():String {
    var syllableCount:int = 2 + nextRandom() % 3;
    var word:String = "";
    for (var i:int = 0; i < syllableCount; i++) word += SYLLABLES[nextRandom() % SYLLABLES.length];
    return word;
  }

  public function benchmark():String {
    seed = 42;
    var words:Array = [];
    var counts:Object = {};
    for (var i:int = 0; i < WORDS; i++) {
      var word:String = makeWord();
      words.push(word);
      if (word in counts) counts[word]++;
      else counts[word] = 1;
    }
    // Words seen once leave the dictionary.
    var seen:Array = [];
    for (var name:String in counts) seen.push(name);
    for (var k:int = 0; k < seen.length; k++) {
      if (counts[seen[k]] < 2) delete counts[seen[k]];
    }
    var ranked:Array = [];
    for (var kept:String in counts) ranked.push(kept);
    ranked.sort(function (a:String, b:String):int {
      var difference:int = counts[b] - counts[a];
      if (difference != 0) return difference;
      return a < b ? -1 : a > b ? 1 : 0;
    });
    var checksum:Number = ranked.length;
    for (var r:int = 0; r < ranked.length; r++) checksum = (checksum * 31 + counts[ranked[r]] * (r % 97)) % 1000000007;
    var top:String = ranked.slice(0, 5).join(",");

    var numbers:Vector.<int> = new Vector.<int>();
    for (var n:int = 0; n < WORDS; n++) numbers.push(nextRandom() % 1000000);
    numbers.sort(function (a:int, b:int):int { return a - b; });
    for (var m:int = 0; m < numbers.length; m += 1000) checksum = (checksum + numbers[m]) % 1000000007;

    words.sort();
    for (var w:int = 0; w < words.length; w += 1000) checksum = (checksum + words[w].length * w) % 1000000007;
    return checksum + " " + top + " " + words[0] + " " + words[words.length - 1];
  }
}
