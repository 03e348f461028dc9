// A dictionary and sorting workload: words made from syllables by a seeded generator are counted in
// an object used as a dictionary, rare ones are deleted, the rest sorted by count and name with a
// comparison function; then a list of numbers is sorted numerically and the words alphabetically.
// The checksum samples the sorted lists.
'use strict';
const WORDS = 300000;
const SYLLABLES = ['ka', 'lo', 'mi', 'ne', 'ru', 'sa', 'ti', 'vo', 'ze', 'qua', 'xi', 'po'];
const MODULUS = 2147483647;

let seed = 42;
// The next value of the minimal standard generator, 1 to MODULUS - 1.
function nextRandom() {
  seed = (seed * 16807) % MODULUS;
  return seed;
}

function makeWord() {
  const syllableCount = 2 + nextRandom() % 3;
  let word = '';
  for (let i = 0; i < syllableCount; i++) word += SYLLABLES[nextRandom() % SYLLABLES.length];
  return word;
}

function benchmark() {
  seed = 42;
  const words = [];
  const counts = {};
  for (let i = 0; i < WORDS; i++) {
    const word = makeWord();
    words.push(word);
    if (word in counts) counts[word]++;
    else counts[word] = 1;
  }
  // Words seen once leave the dictionary.
  for (const word of Object.keys(counts)) {
    if (counts[word] < 2) delete counts[word];
  }
  const ranked = Object.keys(counts);
  ranked.sort((a, b) => {
    const difference = counts[b] - counts[a];
    if (difference !== 0) return difference;
    return a < b ? -1 : a > b ? 1 : 0;
  });
  let checksum = ranked.length;
  for (let i = 0; i < ranked.length; i++) checksum = (checksum * 31 + counts[ranked[i]] * (i % 97)) % 1000000007;
  const top = ranked.slice(0, 5).join(',');

  const numbers = [];
  for (let i = 0; i < WORDS; i++) numbers.push(nextRandom() % 1000000);
  numbers.sort((a, b) => a - b);
  for (let i = 0; i < numbers.length; i += 1000) checksum = (checksum + numbers[i]) % 1000000007;

  words.sort();
  for (let i = 0; i < words.length; i += 1000) checksum = (checksum + words[i].length * i) % 1000000007;
  return checksum + ' ' + top + ' ' + words[0] + ' ' + words[words.length - 1];
}

module.exports = { benchmark };
