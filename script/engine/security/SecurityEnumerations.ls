// The answers and settings of certificate and signature checks.
package lumio.security {
  public final class CertificateStatus {
    public static const TRUSTED:String = "trusted";
    public static const UNKNOWN:String = "unknown";
    public static const INVALID:String = "invalid";
    public static const EXPIRED:String = "expired";
    public static const NOT_YET_VALID:String = "notYetValid";
    public static const PRINCIPAL_MISMATCH:String = "principalMismatch";
    public static const UNTRUSTED_SIGNERS:String = "untrustedSigners";
    public static const REVOKED:String = "revoked";
    public static const INVALID_CHAIN:String = "invalidChain";
  }

  public final class ReferencesValidationSetting {
    public static const VALID_IDENTITY:String = "validIdentity";
    public static const VALID_OR_UNKNOWN_IDENTITY:String = "validOrUnknownIdentity";
    public static const NEVER:String = "never";
  }

  // The constant's value differs from its name where the check is required only when the information
  // is available.
  public final class RevocationCheckSettings {
    public static const NEVER:String = "never";
    public static const BEST_EFFORT:String = "bestEffort";
    public static const REQUIRED_IF_AVAILABLE:String = "requiredIfInfoAvailable";
    public static const ALWAYS_REQUIRED:String = "alwaysRequired";
  }

  public final class SignerTrustSettings {
    public static const SIGNING:String = "signing";
    public static const CODE_SIGNING:String = "codeSigning";
    public static const PLAYLIST_SIGNING:String = "playlistSigning";
  }

  public final class SignatureStatus {
    public static const VALID:String = "valid";
    public static const INVALID:String = "invalid";
    public static const UNKNOWN:String = "unknown";
  }
}
