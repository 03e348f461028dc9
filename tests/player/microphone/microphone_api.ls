// The device profile's one microphone: its name and the lookup by index and default, a Microphone made
// with new, the settings a microphone keeps and their clamps (shared by every Microphone of it), the
// codec's error event and null arguments, the enhanced options, and the sound transform.
package {
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.media.Microphone;
  import lumio.media.MicrophoneEnhancedMode;
  import lumio.media.MicrophoneEnhancedOptions;
  import lumio.media.SoundTransform;

  public class microphone_api extends MovieClip {
    public function microphone_api() {
      trace("names:", Microphone.names.length, Microphone.names.join("|"));
      trace("supported:", Microphone.isSupported, Microphone.permissionStatus);

      var mic:Microphone = Microphone.getMicrophone();
      trace("default:", mic.name, mic.index, mic.muted, mic.activityLevel);
      trace("settings:", mic.rate, mic.codec, mic.gain, mic.silenceLevel, mic.silenceTimeout, mic.framesPerPacket,
            mic.encodeQuality, mic.noiseSuppressionLevel, mic.enableVAD, mic.useEchoSuppression);
      // Each call makes a new Microphone over the same instance.
      var again:Microphone = Microphone.getMicrophone();
      again.gain = 80;
      trace("again:", again == mic, mic.gain, Microphone.getMicrophone(0).gain);
      trace("missing:", Microphone.getMicrophone(1), Microphone.getMicrophone(-2));

      var rates:Array = [];
      for each (var rate:int in [0, 5, 6, 8, 9, 12, 16, 17, 23, 100]) {
        mic.rate = rate;
        rates.push(rate + ">" + mic.rate);
      }
      trace("nellymoser rates:", rates.join(" "));
      mic.framesPerPacket = 5;
      trace("nellymoser frames:", mic.framesPerPacket);

      mic.addEventListener(ErrorEvent.ERROR, function(event:ErrorEvent):void {
        trace("error event:", event.text, mic.codec);
      });
      mic.codec = "SPEEX";
      trace("speex:", mic.codec, mic.rate);
      mic.rate = 5;
      var frames:Array = [];
      for each (var count:int in [0, 1, 3, 8, 20]) {
        mic.framesPerPacket = count;
        frames.push(count + ">" + mic.framesPerPacket);
      }
      trace("speex rate and frames:", mic.rate, frames.join(" "));
      mic.encodeQuality = 12;
      mic.noiseSuppressionLevel = 6;
      mic.enableVAD = false;
      trace("speex options:", mic.encodeQuality, mic.noiseSuppressionLevel, mic.enableVAD);
      mic.codec = "PCMU";
      trace("pcmu:", mic.codec, mic.rate);
      mic.encodeQuality = 3;
      trace("pcmu keeps the speex options:", mic.encodeQuality);
      mic.codec = "aac";
      try {
        mic.codec = null;
      } catch (e:Error) {
        trace("null codec:", e.errorID, e.message);
      }

      mic.setSilenceLevel(150, -5);
      trace("silence 150, -5:", mic.silenceLevel, mic.silenceTimeout);
      mic.setSilenceLevel(5);
      trace("silence 5:", mic.silenceLevel, mic.silenceTimeout);
      mic.setSilenceLevel(NaN, 300);
      trace("silence NaN, 300:", mic.silenceLevel, mic.silenceTimeout);
      mic.gain = 0.0005;
      trace("gain 0.0005:", mic.gain);
      mic.gain = 250;
      trace("gain 250:", mic.gain);
      mic.setUseEchoSuppression(true);
      trace("echo suppression:", again.useEchoSuppression);

      var blank:Microphone = new Microphone();
      trace("new Microphone:", blank.name, blank.codec, blank.gain, blank.rate, blank.index, blank.activityLevel);
      blank.gain = 10;
      trace("new Microphone after gain:", blank.gain, mic.gain);

      mic.enhancedOptions = new MicrophoneEnhancedOptions();
      trace("enhanced options:", mic.enhancedOptions);
      var options:MicrophoneEnhancedOptions = new MicrophoneEnhancedOptions();
      trace("options:", options.mode, options.echoPath, options.nonLinearProcessing, options.autoGain,
            options.isVoiceDetected);
      options.mode = "loud";
      options.echoPath = 200;
      options.autoGain = true;
      trace("options refused:", options.mode, options.echoPath, options.autoGain);
      options.mode = MicrophoneEnhancedMode.HEADSET;
      options.echoPath = 256;
      options.nonLinearProcessing = false;
      options.isVoiceDetected = 1;
      trace("options taken:", options.mode, options.echoPath, options.nonLinearProcessing, options.isVoiceDetected);
      trace("modes:", MicrophoneEnhancedMode.FULL_DUPLEX, MicrophoneEnhancedMode.HALF_DUPLEX,
            MicrophoneEnhancedMode.HEADSET, MicrophoneEnhancedMode.SPEAKER_MUTE, MicrophoneEnhancedMode.OFF);

      trace("transform:", mic.soundTransform.volume, mic.soundTransform.pan);
      mic.soundTransform = new SoundTransform(0.5);
      trace("transform set:", again.soundTransform.volume, again.soundTransform.pan);
      try {
        mic.soundTransform = null;
      } catch (e:Error) {
        trace("null transform:", e.errorID, e.message);
      }
    }
  }
}
