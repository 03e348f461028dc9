// The operations of programs that work on text and dynamic objects, one loop each, as the JSON and
// dictionary programs of bench/programs do them: a record written with JSON.stringify and read back
// with JSON.parse (per record), a list of plain values (strings, ints, Numbers, Booleans) written with
// JSON.stringify (per value), a global regular-expression replace and exec over a long text (per match), a
// line split into fields and joined again (per field), a short word built by appending syllables
// (per append), a dictionary object read by word (per read) and words sorted by a comparison
// function that reads it (per word). Each kernel is called once to warm up, then timed over a second
// call, which prints its name, the nanoseconds per operation (the kernel counts what it did in
// `operations`) and a checksum.
// text_paths_bench.js is its Node.js twin.
package {
  public const OPERATIONS:int = 1000000;
  // The operations the last kernel run did.
  public var operations:int = 0;

  public function now():Number { return new Date().time; }

  public function record(n:int):Object {
    return {
      id: n,
      name: "user" + (n * 7) % 1000,
      email: "user" + n + "@example" + (n % 13) + ".org",
      score: ((n * 37) % 1000) / 8,
      active: n % 3 == 0,
      tags: ["t" + (n % 5), "t" + (n % 11), "group" + (n % 4)],
      address: {street: (n % 200) + " Main St", city: "City" + (n % 17), zip: String(10000 + (n * 13) % 90000)},
      note: n % 10 == 0 ? "says \"hi\"\nthen leaves" : null
    };
  }

  // Lines of the JSON program: a name, an address and tags, about 60 characters each.
  public function lines(count:int):String {
    var made:Array = [];
    for (var n:int = 0; n < count; n++) {
      made.push("user" + (n * 7) % 1000 + ",user" + n + "@example" + (n % 13) + ".org," + (10000 + n) + ",t" +
                (n % 5) + ";group" + (n % 4));
    }
    return made.join("\n");
  }

  public var syllables:Array = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "qua", "xi", "po"];

  public function word(n:int):String {
    var made:String = "";
    for (var k:int = 0; k < 2 + n % 3; k++) made += syllables[(n * 7 + k * 5) % 12];
    return made;
  }

  public function stringify():Number {
    var records:Array = [];
    for (var n:int = 0; n < 100; n++) records.push(record(n));
    var sum:Number = 0;
    for (var done:int = 0; done < OPERATIONS / 20; done++) sum += JSON.stringify(records[done % 100]).length;
    operations = done;
    return sum;
  }

  public function stringifyValues():Number {
    var values:Array = [];
    for (var n:int = 0; n < 20; n++) {
      if (n % 4 == 0) values.push("v" + n);
      else if (n % 4 == 1) values.push(n);
      else if (n % 4 == 2) values.push(n / 8);
      else values.push(n % 3 == 0);
    }
    var sum:Number = 0;
    var done:int = 0;
    for (; done < OPERATIONS; done += values.length) sum += JSON.stringify(values).length;
    operations = done;
    return sum;
  }

  public function parse():Number {
    var texts:Array = [];
    for (var n:int = 0; n < 100; n++) texts.push(JSON.stringify(record(n)));
    var sum:Number = 0;
    for (var done:int = 0; done < OPERATIONS / 20; done++) sum += JSON.parse(texts[done % 100]).id;
    operations = done;
    return sum;
  }

  public function regexReplace():Number {
    var text:String = lines(2000);
    var perText:int = text.match(/[aeiou]+/g).length;
    var sum:Number = 0;
    var matches:int = 0;
    for (; matches < OPERATIONS; matches += perText) sum += text.replace(/[aeiou]+/g, "_").length;
    operations = matches;
    return sum;
  }

  public function regexExec():Number {
    var text:String = lines(2000);
    var address:RegExp = /user(\d+)@example(\d+)\.org/g;
    var sum:Number = 0;
    var matches:int = 0;
    while (matches < OPERATIONS) {
      var match:Object;
      while ((match = address.exec(text)) != null) {
        sum += match[2].length;
        matches++;
      }
    }
    operations = matches;
    return sum;
  }

  public function splitJoin():Number {
    var text:String = lines(100);
    var rows:Array = text.split("\n");
    var sum:Number = 0;
    var fields:int = 0;
    while (fields < OPERATIONS) {
      for (var k:int = 0; k < rows.length; k++) {
        var parts:Array = rows[k].split(",");
        sum += parts.join(";").length;
        fields += parts.length;
      }
    }
    operations = fields;
    return sum;
  }

  public function textAppend():Number {
    var sum:Number = 0;
    var appends:int = 0;
    for (var n:int = 0; appends < OPERATIONS; n++) {
      sum += word(n).length;
      appends += 2 + n % 3;
    }
    operations = appends;
    return sum;
  }

  public function dictionaryRead():Number {
    var counts:Object = {};
    var words:Array = [];
    for (var n:int = 0; n < 1000; n++) {
      var w:String = word(n * 13);
      words.push(w);
      counts[w] = n;
    }
    var sum:Number = 0;
    for (var done:int = 0; done < OPERATIONS; done++) sum += counts[words[done % 1000]];
    operations = done;
    return sum;
  }

  public function comparatorSort():Number {
    var counts:Object = {};
    var words:Array = [];
    for (var n:int = 0; n < 1000; n++) {
      var w:String = word(n);
      if (!(w in counts)) words.push(w);
      counts[w] = n % 7;
    }
    var sum:Number = 0;
    for (var sorted:int = 0; sorted < OPERATIONS; sorted += words.length) {
      var ranked:Array = words.slice(0);
      ranked.sort(function (a:String, b:String):int {
        var difference:int = counts[b] - counts[a];
        if (difference != 0) return difference;
        return a < b ? -1 : a > b ? 1 : 0;
      });
      sum += ranked[0].length + ranked[ranked.length - 1].length;
    }
    operations = sorted;
    return sum;
  }
}

function time(name:String, kernel:Function):void {
  kernel();
  var start:Number = now();
  var result:Number = kernel();
  var ms:Number = now() - start;
  trace(name, Math.round(ms * 10000000 / operations) / 10, result);
}

time("stringify", stringify);
time("stringifyValues", stringifyValues);
time("parse", parse);
time("regexReplace", regexReplace);
time("regexExec", regexExec);
time("splitJoin", splitJoin);
time("textAppend", textAppend);
time("dictionaryRead", dictionaryRead);
time("comparatorSort", comparatorSort);
