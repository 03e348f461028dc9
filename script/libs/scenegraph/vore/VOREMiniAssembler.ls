// Turns VORE assembly text into VORE bytecode for Program3D.upload, line by line with regular
// expressions and three tables (opcodes, registers, sampler options). The first error ends the
// assembly: it is kept in `error` with the line it came from, and the bytecode is left empty.
//
// Bytecode: the header 0xA0, the version (32 bits), 0xA1 and the program type (1 fragment, 0
// vertex), then one 24-byte token per instruction: the opcode (32 bits), the destination (index 16,
// write mask 8, register code 8), and two 64-bit source fields (index 16, index offset 8, swizzle 8,
// register code 8, index register code 8, 0x8000 | component select for a relative operand);
// fields the opcode does not use are zero. A texture opcode's third operand is a sampler field:
// index 16, level-of-detail bias in eighths 8, 0, and the sampler word with 5 in its low bits and
// the options' 4-bit fields above. Every value is little-endian.
package com.qorvane.utils {
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import lumio.utils.Endian;
  import lumio.utils.getTimer;
  import lumio.display3D.Context3D;
  import lumio.display3D.Program3D;

  public class VOREMiniAssembler {
    protected static const REGEXP_OUTER_SPACES:RegExp = new RegExp("^\\s+|\\s+$", "g");

    public static const MAX_OPCODES:int = 2048;
    public static const FRAGMENT:String = "fragment";
    public static const VERTEX:String = "vertex";

    public static const SAMPLER_TYPE_SHIFT:uint = 8;
    public static const SAMPLER_DIM_SHIFT:uint = 12;
    public static const SAMPLER_SPECIAL_SHIFT:uint = 16;
    public static const SAMPLER_REPEAT_SHIFT:uint = 20;
    public static const SAMPLER_MIPMAP_SHIFT:uint = 24;
    public static const SAMPLER_FILTER_SHIFT:uint = 28;

    public static const REG_WRITE:uint = 1;
    public static const REG_READ:uint = 2;
    public static const REG_FRAG:uint = 32;
    public static const REG_VERT:uint = 64;

    public static const OP_SCALAR:uint = 1;
    public static const OP_SPECIAL_TEX:uint = 8;
    public static const OP_SPECIAL_MATRIX:uint = 16;
    public static const OP_FRAG_ONLY:uint = 32;
    public static const OP_VERT_ONLY:uint = 64;
    public static const OP_NO_DEST:uint = 128;
    public static const OP_VERSION2:uint = 256;
    public static const OP_INCNEST:uint = 512;
    public static const OP_DECNEST:uint = 1024;

    public static const MOV:String = "mov";
    public static const ADD:String = "add";
    public static const SUB:String = "sub";
    public static const MUL:String = "mul";
    public static const DIV:String = "div";
    public static const RCP:String = "rcp";
    public static const MIN:String = "min";
    public static const MAX:String = "max";
    public static const FRC:String = "frc";
    public static const SQT:String = "sqt";
    public static const RSQ:String = "rsq";
    public static const POW:String = "pow";
    public static const LOG:String = "log";
    public static const EXP:String = "exp";
    public static const NRM:String = "nrm";
    public static const SIN:String = "sin";
    public static const COS:String = "cos";
    public static const CRS:String = "crs";
    public static const DP3:String = "dp3";
    public static const DP4:String = "dp4";
    public static const ABS:String = "abs";
    public static const NEG:String = "neg";
    public static const SAT:String = "sat";
    public static const M33:String = "m33";
    public static const M44:String = "m44";
    public static const M34:String = "m34";
    public static const DDX:String = "ddx";
    public static const DDY:String = "ddy";
    public static const IFE:String = "ife";
    public static const INE:String = "ine";
    public static const IFG:String = "ifg";
    public static const IFL:String = "ifl";
    public static const ELS:String = "els";
    public static const EIF:String = "eif";
    public static const TED:String = "ted";
    public static const KIL:String = "kil";
    public static const TEX:String = "tex";
    public static const SGE:String = "sge";
    public static const SLT:String = "slt";
    public static const SGN:String = "sgn";
    public static const SEQ:String = "seq";
    public static const SNE:String = "sne";

    public static const VA:String = "va";
    public static const VC:String = "vc";
    public static const VT:String = "vt";
    public static const VO:String = "vo";
    public static const VI:String = "vi";
    public static const FC:String = "fc";
    public static const FT:String = "ft";
    public static const FS:String = "fs";
    public static const FO:String = "fo";
    public static const FD:String = "fd";

    public static const D2:String = "2d";
    public static const D3:String = "3d";
    public static const CUBE:String = "cube";
    public static const MIPNEAREST:String = "mipnearest";
    public static const MIPLINEAR:String = "miplinear";
    public static const MIPNONE:String = "mipnone";
    public static const NOMIP:String = "nomip";
    public static const NEAREST:String = "nearest";
    public static const LINEAR:String = "linear";
    public static const CENTROID:String = "centroid";
    public static const SINGLE:String = "single";
    public static const IGNORESAMPLER:String = "ignoresampler";
    public static const REPEAT:String = "repeat";
    public static const WRAP:String = "wrap";
    public static const CLAMP:String = "clamp";
    public static const RGBA:String = "rgba";
    public static const DXT1:String = "dxt1";
    public static const DXT5:String = "dxt5";
    public static const VIDEO:String = "video";

    private static var initialized:Boolean = false;
    private static var OPMAP:Dictionary = new Dictionary();
    private static var REGMAP:Dictionary = new Dictionary();
    private static var SAMPLEMAP:Dictionary = new Dictionary();

    private var _vorecode:ByteArray;
    private var _error:String = "";
    private var debugEnabled:Boolean = false;
    public var verbose:Boolean = false;

    public function VOREMiniAssembler(debugging:Boolean = false) {
      debugEnabled = debugging;
      if (!initialized) init();
    }

    public function get error():String { return _error; }
    public function get vorecode():ByteArray { return _vorecode; }

    // Assembles both programs and uploads them into a new program of the context; a failed assembly
    // uploads its empty bytecode, which the context refuses.
    public function assemble2(ctx3d:Context3D, version:uint, vertexsrc:String, fragmentsrc:String):Program3D {
      var vertexBytes:ByteArray = assemble(VERTEX, vertexsrc, version);
      var fragmentBytes:ByteArray = assemble(FRAGMENT, fragmentsrc, version);
      var program:Program3D = ctx3d.createProgram();
      program.upload(vertexBytes, fragmentBytes);
      return program;
    }

    public function assemble(mode:String, source:String, version:uint = 1, ignorelimits:Boolean = false):ByteArray {
      var start:uint = getTimer();
      _vorecode = new ByteArray();
      _error = "";

      var isFrag:Boolean = false;
      if (mode == FRAGMENT) isFrag = true;
      else if (mode != VERTEX) _error = 'ERROR: mode needs to be "' + FRAGMENT + '" or "' + VERTEX + '" but is "' + mode + '".';

      var code:ByteArray = _vorecode;
      code.endian = Endian.LITTLE_ENDIAN;
      code.writeByte(0xA0);
      code.writeUnsignedInt(version);
      code.writeByte(0xA1);
      code.writeByte(isFrag ? 1 : 0);
      initregmap(version, ignorelimits);

      var lines:Array = source.replace(new RegExp("[\\f\\n\\r\\v]+", "g"), "\n").split("\n");
      var numInstructions:int = 0;
      // Sampler options stay in force for later lines until a line brings new ones.
      var opts:Array = null;
      var i:int;
      for (i = 0; i < lines.length && _error == ""; ++i) {
        var line:String = String(lines[i]).replace(REGEXP_OUTER_SPACES, "");

        var startComment:int = line.search("//");
        if (startComment != -1) line = line.slice(0, startComment);

        var optsStart:int = line.search(new RegExp("<.*>", "g"));
        if (optsStart != -1) {
          opts = line.slice(optsStart).match(new RegExp("([\\w\\.\\-\\+]+)", "gi"));
          line = line.slice(0, optsStart);
        }

        var opCode:Array = line.match(new RegExp("^\\w{3}", "ig"));
        var opFound:OpCode = opCode.length > 0 ? OPMAP[opCode[0]] as OpCode : null;
        if (debugEnabled) trace(opFound);
        if (opFound == null) {
          if (line.length >= 3) trace("warning: bad line " + i + ": " + lines[i]);
          continue;
        }

        line = line.slice(line.search(opFound.name) + opFound.name.length);

        if ((opFound.flags & OP_VERSION2) && version < 2) {
          _error = "error: opcode requires version 2.";
          break;
        }
        if ((opFound.flags & OP_VERT_ONLY) && isFrag) {
          _error = "error: opcode is only allowed in vertex programs.";
          break;
        }
        if ((opFound.flags & OP_FRAG_ONLY) && !isFrag) {
          _error = "error: opcode is only allowed in fragment programs.";
          break;
        }
        if (verbose) trace("emit opcode=" + opFound);

        code.writeUnsignedInt(opFound.emitCode);
        if (numInstructions == MAX_OPCODES) {
          _error = "error: too many opcodes. maximum is " + MAX_OPCODES + ".";
          break;
        }
        ++numInstructions;

        var regs:Array = line.match(new RegExp(
            "vc\\[([vof][acostdip]?)(\\d*)?(\\.[xyzw](\\+\\d{1,3})?)?\\](\\.[xyzw]{1,4})?|([vof][acostdip]?)(\\d*)?(\\.[xyzw]{1,4})?",
            "gi"));
        if (regs.length != opFound.numRegister) {
          _error = "error: wrong number of operands. found " + regs.length + " but expected " + opFound.numRegister + ".";
          break;
        }

        var pad:uint = 160;
        for (var j:int = 0; j < regs.length && _error == ""; ++j) {
          pad -= emitOperand(code, j, String(regs[j]), opFound, isFrag, opts);
        }
        for (var k:uint = 0; k < pad / 8; ++k) code.writeByte(0);
        if (_error != "") break;
      }

      if (_error != "") {
        _error += "\n  at line " + i + " " + lines[i];
        code.length = 0;
        trace(_error);
      }

      if (debugEnabled) trace("generated bytecode:" + hexDump(code));
      if (verbose) trace("VOREMiniAssembler.assemble time: " + ((getTimer() - start) / 1000) + "s");
      return code;
    }

    // Writes one operand's field and returns the bits it took from the token, or sets the error.
    private function emitOperand(code:ByteArray, j:int, operand:String, opFound:OpCode, isFrag:Boolean,
                                 opts:Array):uint {
      var relreg:Array = operand.match(new RegExp("\\[.*\\]", "ig"));
      var isRelative:Boolean = relreg.length > 0;
      if (isRelative) {
        operand = operand.replace(relreg[0], "0");
        if (verbose) trace("IS REL");
      }

      var letters:Array = operand.match(new RegExp("^\\b[A-Za-z]{1,2}", "ig"));
      var regFound:Register = letters.length > 0 ? REGMAP[letters[0]] as Register : null;
      if (debugEnabled) trace(regFound);
      if (regFound == null) return fail("error: could not find register name for operand " + j + " (" + operand + ").");

      if (isFrag) {
        if (!(regFound.flags & REG_FRAG)) {
          return fail("error: register operand " + j + " (" + operand + ") only allowed in vertex programs.");
        }
        if (isRelative) {
          return fail("error: register operand " + j + " (" + operand +
                      ") relative adressing not allowed in fragment programs.");
        }
      } else if (!(regFound.flags & REG_VERT)) {
        return fail("error: register operand " + j + " (" + operand + ") only allowed in fragment programs.");
      }

      operand = operand.slice(operand.search(regFound.name) + regFound.name.length);

      var digits:Array = (isRelative ? String(relreg[0]) : operand).match(new RegExp("\\d+"));
      var regidx:uint = digits ? uint(digits[0]) : 0;
      if (regFound.range < regidx) {
        return fail("error: register operand " + j + " (" + operand + ") index exceeds limit of " +
                    (Number(regFound.range) + 1) + ".");
      }

      var isDest:Boolean = j == 0 && !(opFound.flags & OP_NO_DEST);
      var isSampler:Boolean = j == 2 && (opFound.flags & OP_SPECIAL_TEX) != 0;
      if (isRelative && isDest) return fail("error: relative can not be destination");

      var regmask:uint = isDest ? 0x0F : 0xE4;
      var maskmatch:Array = operand.match(new RegExp("(\\.[xyzw]{1,4})"));
      if (maskmatch) {
        var components:String = String(maskmatch[0]).substr(1);
        regmask = 0;
        for (var k:int = 0; k < 4; ++k) {
          var component:uint = componentNumber(components.charAt(k < components.length ? k : components.length - 1));
          if (isDest) {
            if (k < components.length) regmask |= 1 << component;
          } else {
            regmask |= component << (2 * k);
          }
        }
      }

      var reltype:uint = 0, relsel:uint = 0, reloffset:int = 0;
      if (isRelative) {
        var bracket:String = relreg[0];
        var relname:Array = bracket.match(new RegExp("[A-Za-z]{1,2}", "ig"));
        var regFoundRel:Register = relname.length > 0 ? REGMAP[relname[0]] as Register : null;
        if (regFoundRel == null) return fail("error: bad index register");
        reltype = regFoundRel.emitCode;
        var selmatch:Array = bracket.match(new RegExp("(\\.[xyzw]{1,1})"));
        if (selmatch == null) return fail("error: bad index register select");
        relsel = componentNumber(String(selmatch[0]).charAt(1));
        var relofs:Array = bracket.match(new RegExp("\\+\\d{1,3}", "ig"));
        if (relofs.length > 0) reloffset = int(relofs[0]);
        if (reloffset < 0 || reloffset > 255) return fail("error: index offset " + reloffset + " out of bounds. [0..255]");
        if (verbose) {
          trace("RELATIVE: type=" + reltype + "==" + relname[0] + " sel=" + relsel + "==" + selmatch[0] +
                " idx=" + regidx + " offset=" + reloffset);
        }
      }

      if (verbose) trace("  emit argcode=" + regFound + "[" + regidx + "][" + regmask + "]");
      if (isDest) {
        code.writeShort(regidx);
        code.writeByte(regmask);
        code.writeByte(regFound.emitCode);
        return 32;
      }
      if (isSampler) {
        if (verbose) trace("  emit sampler");
        emitSampler(code, regidx, opts);
        return 64;
      }
      var used:uint = 64;
      if (j == 0) {
        code.writeUnsignedInt(0);
        used += 32;
      }
      code.writeShort(regidx);
      code.writeByte(reloffset);
      code.writeByte(regmask);
      code.writeByte(regFound.emitCode);
      code.writeByte(reltype);
      code.writeShort(isRelative ? (relsel | 0x8000) : 0);
      return used;
    }

    // The sampler word from the options in order: an option clears its field (the special flags
    // accumulate) and puts its value there; any other word is the bias, the last one winning.
    private function emitSampler(code:ByteArray, regidx:uint, opts:Array):void {
      var samplerbits:uint = 5;
      var bias:Number = 0;
      var numOpts:int = opts ? opts.length : 0;
      for (var k:int = 0; k < numOpts; ++k) {
        if (verbose) trace("    opt: " + opts[k]);
        var option:Sampler = SAMPLEMAP[opts[k]] as Sampler;
        if (option == null) {
          bias = Number(opts[k]);
          if (verbose) trace("    bias: " + bias);
          continue;
        }
        if (option.flag != SAMPLER_SPECIAL_SHIFT) samplerbits &= ~(0xF << option.flag);
        samplerbits |= option.mask << option.flag;
      }
      code.writeShort(regidx);
      code.writeByte(int(bias * 8.0));
      code.writeByte(0);
      code.writeUnsignedInt(samplerbits);
      if (verbose) trace("    bits: " + (samplerbits - 5));
    }

    // Sets the error; an operand that fails takes no bits.
    private function fail(message:String):uint {
      _error = message;
      return 0;
    }

    // x 0, y 1, z 2, w 3.
    private static function componentNumber(letter:String):uint {
      return "xyzw".indexOf(letter);
    }

    // Two lower-case hexadecimal digits a byte, a blank before every 4th and a line break before
    // every 16th, from the first.
    private static function hexDump(code:ByteArray):String {
      var text:String = "";
      for (var p:int = 0; p < code.length; ++p) {
        if (p % 16 == 0) text += "\n";
        if (p % 4 == 0) text += " ";
        var digits:String = code[p].toString(16);
        text += digits.length < 2 ? "0" + digits : digits;
      }
      return text;
    }

    // The register table of one call: ranges by version, or 1024 everywhere when limits are ignored.
    private static function initregmap(version:uint, ignorelimits:Boolean):void {
      var later:Boolean = version != 1;
      REGMAP = new Dictionary();
      for each (var entry:Array in REGISTERS) {
        var range:uint = ignorelimits ? 1024 : (later ? entry[4] : entry[3]);
        REGMAP[entry[0]] = new Register(entry[0], entry[1], entry[2], range, entry[5]);
      }
      for each (var alias:Array in REGISTER_ALIASES) REGMAP[alias[0]] = REGMAP[alias[1]];
    }

    private static function init():void {
      initialized = true;
      for each (var op:Array in OPCODES) OPMAP[op[0]] = new OpCode(op[0], op[1], op[2], op[3]);
      for each (var option:Array in SAMPLER_OPTIONS) SAMPLEMAP[option[0]] = new Sampler(option[0], option[1], option[2]);
    }

    // Name, operands, code, flags.
    private static const OPCODES:Array = [
      [MOV, 2, 0x00, 0], [ADD, 3, 0x01, 0], [SUB, 3, 0x02, 0], [MUL, 3, 0x03, 0], [DIV, 3, 0x04, 0],
      [RCP, 2, 0x05, 0], [MIN, 3, 0x06, 0], [MAX, 3, 0x07, 0], [FRC, 2, 0x08, 0], [SQT, 2, 0x09, 0],
      [RSQ, 2, 0x0A, 0], [POW, 3, 0x0B, 0], [LOG, 2, 0x0C, 0], [EXP, 2, 0x0D, 0], [NRM, 2, 0x0E, 0],
      [SIN, 2, 0x0F, 0], [COS, 2, 0x10, 0], [CRS, 3, 0x11, 0], [DP3, 3, 0x12, 0], [DP4, 3, 0x13, 0],
      [ABS, 2, 0x14, 0], [NEG, 2, 0x15, 0], [SAT, 2, 0x16, 0],
      [M33, 3, 0x17, OP_SPECIAL_MATRIX], [M44, 3, 0x18, OP_SPECIAL_MATRIX], [M34, 3, 0x19, OP_SPECIAL_MATRIX],
      [DDX, 2, 0x1A, OP_VERSION2 | OP_FRAG_ONLY], [DDY, 2, 0x1B, OP_VERSION2 | OP_FRAG_ONLY],
      [IFE, 2, 0x1C, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR],
      [INE, 2, 0x1D, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR],
      [IFG, 2, 0x1E, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR],
      [IFL, 2, 0x1F, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR],
      [ELS, 0, 0x20, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_DECNEST | OP_SCALAR],
      [EIF, 0, 0x21, OP_NO_DEST | OP_VERSION2 | OP_DECNEST | OP_SCALAR],
      [TED, 3, 0x26, OP_FRAG_ONLY | OP_SPECIAL_TEX | OP_VERSION2],
      [KIL, 1, 0x27, OP_NO_DEST | OP_FRAG_ONLY], [TEX, 3, 0x28, OP_FRAG_ONLY | OP_SPECIAL_TEX],
      [SGE, 3, 0x29, 0], [SLT, 3, 0x2A, 0], [SGN, 2, 0x2B, 0], [SEQ, 3, 0x2C, 0], [SNE, 3, 0x2D, 0]
    ];

    // Name, long name, code, range in version 1, range in later versions, flags.
    private static const REGISTERS:Array = [
      [VA, "vertex attribute", 0, 7, 7, REG_VERT | REG_READ],
      [VC, "vertex constant", 1, 127, 250, REG_VERT | REG_READ],
      [VT, "vertex temporary", 2, 7, 27, REG_VERT | REG_WRITE | REG_READ],
      [VO, "vertex output", 3, 0, 0, REG_VERT | REG_WRITE],
      [VI, "varying", 4, 7, 11, REG_VERT | REG_FRAG | REG_WRITE | REG_READ],
      [FC, "fragment constant", 1, 27, 63, REG_FRAG | REG_READ],
      [FT, "fragment temporary", 2, 7, 27, REG_FRAG | REG_WRITE | REG_READ],
      [FS, "texture sampler", 5, 7, 7, REG_FRAG | REG_READ],
      [FO, "fragment output", 3, 0, 3, REG_FRAG | REG_WRITE],
      [FD, "fragment depth output", 6, 4294967295, 0, REG_FRAG | REG_WRITE]
    ];

    // Further names for the same registers.
    private static const REGISTER_ALIASES:Array = [
      ["op", VO], ["i", VI], ["v", VI], ["oc", FO], ["od", FD], ["fi", VI]
    ];

    // Name, field position, value.
    private static const SAMPLER_OPTIONS:Array = [
      [RGBA, SAMPLER_TYPE_SHIFT, 0], [DXT1, SAMPLER_TYPE_SHIFT, 1], [DXT5, SAMPLER_TYPE_SHIFT, 2],
      [VIDEO, SAMPLER_TYPE_SHIFT, 3],
      [D2, SAMPLER_DIM_SHIFT, 0], [D3, SAMPLER_DIM_SHIFT, 2], [CUBE, SAMPLER_DIM_SHIFT, 1],
      [MIPNEAREST, SAMPLER_MIPMAP_SHIFT, 1], [MIPLINEAR, SAMPLER_MIPMAP_SHIFT, 2],
      [MIPNONE, SAMPLER_MIPMAP_SHIFT, 0], [NOMIP, SAMPLER_MIPMAP_SHIFT, 0],
      [NEAREST, SAMPLER_FILTER_SHIFT, 0], [LINEAR, SAMPLER_FILTER_SHIFT, 1],
      [CENTROID, SAMPLER_SPECIAL_SHIFT, 1], [SINGLE, SAMPLER_SPECIAL_SHIFT, 2],
      [IGNORESAMPLER, SAMPLER_SPECIAL_SHIFT, 4],
      [REPEAT, SAMPLER_REPEAT_SHIFT, 1], [WRAP, SAMPLER_REPEAT_SHIFT, 1], [CLAMP, SAMPLER_REPEAT_SHIFT, 0]
    ];
  }
}

class OpCode {
  private var _emitCode:uint;
  private var _flags:uint;
  private var _name:String;
  private var _numRegister:uint;

  public function OpCode(name:String, numRegister:uint, emitCode:uint, flags:uint) {
    _name = name;
    _numRegister = numRegister;
    _emitCode = emitCode;
    _flags = flags;
  }

  public function get emitCode():uint { return _emitCode; }
  public function get flags():uint { return _flags; }
  public function get name():String { return _name; }
  public function get numRegister():uint { return _numRegister; }

  public function toString():String {
    return '[OpCode name="' + _name + '", numRegister=' + _numRegister + ", emitCode=" + _emitCode +
           ", flags=" + _flags + "]";
  }
}

class Register {
  private var _emitCode:uint;
  private var _name:String;
  private var _longName:String;
  private var _flags:uint;
  private var _range:uint;

  public function Register(name:String, longName:String, emitCode:uint, range:uint, flags:uint) {
    _name = name;
    _longName = longName;
    _emitCode = emitCode;
    _range = range;
    _flags = flags;
  }

  public function get emitCode():uint { return _emitCode; }
  public function get longName():String { return _longName; }
  public function get name():String { return _name; }
  public function get flags():uint { return _flags; }
  public function get range():uint { return _range; }

  public function toString():String {
    return '[Register name="' + _name + '", longName="' + _longName + '", emitCode=' + _emitCode +
           ", range=" + _range + ", flags=" + _flags + "]";
  }
}

class Sampler {
  private var _flag:uint;
  private var _mask:uint;
  private var _name:String;

  public function Sampler(name:String, flag:uint, mask:uint) {
    _name = name;
    _flag = flag;
    _mask = mask;
  }

  public function get flag():uint { return _flag; }
  public function get mask():uint { return _mask; }
  public function get name():String { return _name; }

  public function toString():String {
    return '[Sampler name="' + _name + '", flag="' + _flag + '", mask=' + _mask + "]";
  }
}
