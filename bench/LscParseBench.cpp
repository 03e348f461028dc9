// Parse speed of the script compiler's front end: lexing and parsing a generated program of
// several thousand lines, reported as lines per second.

#include <benchmark/benchmark.h>

#include <string>

#include "tools/lsc/syntax/Diagnostics.h"
#include "tools/lsc/syntax/Parser.h"
#include "tools/lsc/syntax/SourceFiles.h"
#include "tools/lsc/syntax/SyntaxTree.h"

namespace {

// One class of typical game code, about sixty lines; `index` makes every copy's names distinct.
std::string generatedClass(int index) {
    std::string n = std::to_string(index);
    return "    public class Actor" + n + " extends BaseActor implements IUpdatable {\n"
           "        public static const SPEED:Number = 2.5;\n"
           "        private var _x:Number = 0, _y:Number = 0;\n"
           "        private var frames:Array = [1, 2, 3, 4];\n"
           "        protected var names:Object = {idle: \"idle" + n + "\", walk: 'walk', 3: null};\n"
           "\n"
           "        public function Actor" + n + "(x:Number = 0, y:Number = 0, ...rest) {\n"
           "            super(x, y);\n"
           "            _x = x;\n"
           "            _y = y;\n"
           "        }\n"
           "\n"
           "        public function get x():Number { return _x; }\n"
           "        public function set x(value:Number):void { _x = value; }\n"
           "\n"
           "        override public function update(dt:Number):void {\n"
           "            var i:int, n:int = frames.length;\n"
           "            for (i = 0; i < n; i++) {\n"
           "                if (frames[i] > 2 && !paused || i % 3 == 0) {\n"
           "                    _x += Math.cos(i * 0.5) * SPEED * dt;\n"
           "                    _y -= Math.sin(i / 2) * SPEED * dt;\n"
           "                } else {\n"
           "                    continue;\n"
           "                }\n"
           "            }\n"
           "            for each (var name:String in names) {\n"
           "                trace(\"frame\", name, n >>> 1, typeof name);\n"
           "            }\n"
           "            var pattern:RegExp = /^walk(\\d+)$/i;\n"
           "            if (pattern.test(names.walk)) {\n"
           "                _x = _x / 2 | 0;\n"
           "            }\n"
           "        }\n"
           "\n"
           "        public function handle(e:Event):Boolean {\n"
           "            switch (e.type) {\n"
           "                case \"click\":\n"
           "                    dispatchEvent(new Event(\"activated\"));\n"
           "                    return true;\n"
           "                case \"hover\":\n"
           "                    break;\n"
           "                default:\n"
           "                    trace('unhandled ' + e.type);\n"
           "            }\n"
           "            try {\n"
           "                var callback:Function = function(v:int):int { return v * 2; };\n"
           "                return callback(int(e.target)) > 0 ? true : false;\n"
           "            } catch (error:TypeError) {\n"
           "                trace(error.message);\n"
           "            } finally {\n"
           "                _y = _y < 0 ? 0 : _y;\n"
           "            }\n"
           "            return e is MouseEvent && e.target as DisplayObject != null;\n"
           "        }\n"
           "    }\n"
           "\n";
}

std::string generatedProgram(int classes, int& lines) {
    std::string source = "package game.generated {\n    import lumio.events.*;\n\n";
    for (int i = 0; i < classes; ++i) source += generatedClass(i);
    source += "}\n";
    lines = 0;
    for (char c : source) lines += c == '\n';
    return source;
}

void parseGeneratedProgram(benchmark::State& state) {
    int lines = 0;
    lsc::SourceFiles files;
    uint32_t id = files.add("generated.ls", generatedProgram(static_cast<int>(state.range(0)), lines));
    for (auto _ : state) {
        lsc::Diagnostics diagnostics(files);
        lsc::SyntaxTree tree;
        lsc::Parser parser(tree, files, id, diagnostics);
        lsc::Node* program = parser.parseProgram();
        benchmark::DoNotOptimize(program);
        if (diagnostics.hasErrors()) {
            state.SkipWithError(diagnostics.toString().c_str());
            break;
        }
    }
    state.counters["lines"] = lines;
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(files.text(id).size()));
}

}  // namespace

BENCHMARK(parseGeneratedProgram)->Arg(100)->Unit(benchmark::kMillisecond);
