// Calls a function with the arguments it declares: missing ones are null, surplus ones dropped, so
// that callbacks with fewer parameters than the caller offers work everywhere. Up to seven
// parameters are passed directly, which makes no sliced array.
package skylark.utils {
  public function execute(func:Function, ...args):void {
    if (func == null) return;
    var numParams:int = func.length;
    for (var i:int = args.length; i < numParams; ++i) args[i] = null;

    switch (numParams) {
      case 0: func(); break;
      case 1: func(args[0]); break;
      case 2: func(args[0], args[1]); break;
      case 3: func(args[0], args[1], args[2]); break;
      case 4: func(args[0], args[1], args[2], args[3]); break;
      case 5: func(args[0], args[1], args[2], args[3], args[4]); break;
      case 6: func(args[0], args[1], args[2], args[3], args[4], args[5]); break;
      case 7: func(args[0], args[1], args[2], args[3], args[4], args[5], args[6]); break;
      default: func.apply(null, args.slice(0, numParams)); break;
    }
  }
}
