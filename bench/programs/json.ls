// A JSON workload: records built as objects, written with JSON.stringify and read back with
// JSON.parse, their fields walked, then lines of text made with join, taken apart with split and
// searched and rewritten with regular expressions. The checksum adds lengths and field values.
package {
  public const RECORDS:int = 2000;
  public const ROUNDS:int = 24;

  public function makeRecords(round:int):Array {
    var records:Array = [];
    for (var i:int = 0; i < RECORDS; i++) {
      var n:int = i + round;
      records.push({
        id: n,
        name: "user" + (n * 7) % 1000,
        email: "user" + n + "@example" + (n % 13) + ".org",
        score: ((n * 37) % 1000) / 8,
        active: n % 3 == 0,
        tags: ["t" + (n % 5), "t" + (n % 11), "group" + (n % 4)],
        address: {street: (n % 200) + " Main St", city: "City" + (n % 17), zip: String(10000 + (n * 13) % 90000)},
        note: n % 10 == 0 ? "says \"hi\"\nthen leaves" : null
      });
    }
    return records;
  }

  public function benchmark():String {
    var checksum:Number = 0;
    for (var round:int = 0; round < ROUNDS; round++) {
      var text:String = JSON.stringify(makeRecords(round));
      checksum += text.length;
      var parsed:Array = JSON.parse(text) as Array;
      var lines:Array = [];
      for (var i:int = 0; i < parsed.length; i++) {
        var r:Object = parsed[i];
        checksum += r.id + r.tags.length + (r.active ? 1 : 0) + r.address.city.length + r.score * 8;
        if (r.note !== null) checksum += r.note.length;
        lines.push(r.name + "," + r.email + "," + r.address.zip + "," + r.tags.join(";"));
      }
      var joined:String = lines.join("\n");
      var rows:Array = joined.split("\n");
      for (var k:int = 0; k < rows.length; k++) {
        var fields:Array = rows[k].split(",");
        checksum += fields[1].length + fields[3].split(";").length;
      }
      var address:RegExp = /user(\d+)@example(\d+)\.org/g;
      var match:Object;
      while ((match = address.exec(joined)) != null) checksum += (parseInt(match[1], 10) % 100) + match[2].length;
      checksum += joined.replace(/[aeiou]+/g, "_").length;
    }
    return String(checksum);
  }
}
