// A sort enters its comparator again and again: a comparator with a handler of its own, one that
// sorts again inside itself with itself and with another comparator, one that takes a rest array,
// and an error thrown from inside such a nested sort, caught by the outer comparator's caller.
function guarded(a:int, b:int):int {
  try {
    if (a == 4 || b == 4) throw new RangeError("four");
  } catch (e:RangeError) {
    return b == 4 ? -1 : (a == 4 ? 1 : 0);
  }
  return a - b;
}
trace("guarded", [5, 4, 1, 3, 2].sort(guarded).join(","));

var innerSorts:int = 0;
function sortingInside(a:int, b:int):int {
  // The same comparator while it runs, and another one.
  if (innerSorts < 3) {
    innerSorts++;
    trace("inner same", [b, a, 9].sort(sortingInside).join(","));
    trace("inner other", [a, b, 9].sort(function (x:int, y:int):int { return y - x; }).join(","));
  }
  return a - b;
}
trace("outer", [3, 1, 2].sort(sortingInside).join(","));

function restComparator(a:int, ...more):int {
  return a - int(more[0]);
}
trace("rest", [30, 10, 20].sort(restComparator).join(","), Vector.<int>([6, 4, 5]).sort(restComparator).join(","));

function throwsInside(a:int, b:int):int {
  [a, b].sort(function (x:int, y:int):int { throw new Error("inner " + x + " " + y); });
  return 0;
}
try {
  [2, 1].sort(throwsInside);
} catch (e:Error) {
  trace("caught", e.message);
}
// After the error the same comparators sort as before.
trace("again", [5, 4, 1, 3, 2].sort(guarded).join(","), [3, 1, 2].sort(sortingInside).join(","));
