// A JSON workload: records built as objects, written with JSON.stringify and read back with
// JSON.parse, their fields walked, then lines of text made with join, taken apart with split and
// searched and rewritten with regular expressions. The checksum adds lengths and field values.
'use strict';
const RECORDS = 2000;
const ROUNDS = 24;

function makeRecords(round) {
  const records = [];
  for (let i = 0; i < RECORDS; i++) {
    const n = i + round;
    records.push({
      id: n,
      name: 'user' + (n * 7) % 1000,
      email: 'user' + n + '@example' + (n % 13) + '.org',
      score: ((n * 37) % 1000) / 8,
      active: n % 3 === 0,
      tags: ['t' + (n % 5), 't' + (n % 11), 'group' + (n % 4)],
      address: { street: (n % 200) + ' Main St', city: 'City' + (n % 17), zip: String(10000 + (n * 13) % 90000) },
      note: n % 10 === 0 ? 'says "hi"\nthen leaves' : null,
    });
  }
  return records;
}

function benchmark() {
  let checksum = 0;
  for (let round = 0; round < ROUNDS; round++) {
    const text = JSON.stringify(makeRecords(round));
    checksum += text.length;
    const parsed = JSON.parse(text);
    const lines = [];
    for (let i = 0; i < parsed.length; i++) {
      const r = parsed[i];
      checksum += r.id + r.tags.length + (r.active ? 1 : 0) + r.address.city.length + r.score * 8;
      if (r.note !== null) checksum += r.note.length;
      lines.push(r.name + ',' + r.email + ',' + r.address.zip + ',' + r.tags.join(';'));
    }
    const joined = lines.join('\n');
    const rows = joined.split('\n');
    for (let i = 0; i < rows.length; i++) {
      const fields = rows[i].split(',');
      checksum += fields[1].length + fields[3].split(';').length;
    }
    const address = /user(\d+)@example(\d+)\.org/g;
    let match;
    while ((match = address.exec(joined)) !== null) checksum += (parseInt(match[1], 10) % 100) + match[2].length;
    checksum += joined.replace(/[aeiou]+/g, '_').length;
  }
  return String(checksum);
}

module.exports = { benchmark };
