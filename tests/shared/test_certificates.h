#pragma once
// Self-signed certificates for the loopback TLS tests, valid from 2000 to 2100, both with
// the same P-256 key. Each is its own CA; a test trusts one by adding it to the default
// TLS configuration.

#include <QByteArray>

// Names the address 127.0.0.1.
inline const QByteArray loopbackCertificatePem = R"(
-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABOy/iZ9VBt+AgZ3I
xA9fhu/f+MrlxmEQGWjPOV+0myAsSrSg4EL2XPHVFRFgDi2B+TtAFOPaocf3xtAX
rYz2IeCjQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQUjG0O4nIND0AIexVm4iRcGsizsZEwCgYIKoZIzj0EAwIDSAAwRQIhAMfM
SEzkDYdyAOs69+EHT295sPLJ6iKkOoCX2c+wrqWmAiA6GuADGhZypqPUJDATzSlr
lojY+iQHaziX7WB+Dsmplg==
-----END CERTIFICATE-----
)";

// Names the host server.test only: a client that connects to 127.0.0.1 must refuse it.
inline const QByteArray otherHostCertificatePem = R"(
-----BEGIN CERTIFICATE-----
MIIBZjCCAQ2gAwIBAgIBAjAKBggqhkjOPQQDAjAWMRQwEgYDVQQDDAtzZXJ2ZXIu
dGVzdDAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMDEwMTAwMDAwMFowFjEUMBIGA1UE
AwwLc2VydmVyLnRlc3QwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAATsv4mfVQbf
gIGdyMQPX4bv3/jK5cZhEBlozzlftJsgLEq0oOBC9lzx1RURYA4tgfk7QBTj2qHH
98bQF62M9iHgo0owSDAWBgNVHREEDzANggtzZXJ2ZXIudGVzdDAPBgNVHRMBAf8E
BTADAQH/MB0GA1UdDgQWBBSMbQ7icg0PQAh7FWbiJFwayLOxkTAKBggqhkjOPQQD
AgNHADBEAiAzi37SvNpcwqK/508ySlJItVmINtR8xbwHNZrT2ISctAIgAJNtW0D4
7iLvdte43Fj5Lt8ux+eeuagyrwuIpvgRr/4=
-----END CERTIFICATE-----
)";

inline const QByteArray testKeyPem = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgIhekENOOzSd9lXIu
WaKuQpe5VMsbmcvCXvVGcJyDsWqhRANCAATsv4mfVQbfgIGdyMQPX4bv3/jK5cZh
EBlozzlftJsgLEq0oOBC9lzx1RURYA4tgfk7QBTj2qHH98bQF62M9iHg
-----END PRIVATE KEY-----
)";
